#pragma once
// A look inside the PDF files Qt writes: the decompressed content streams
// and the sizes of the image objects, so tests can tell a vector page (text
// operators, no page-sized picture) from a rasterised one.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QtEndian>

namespace korvex::graphs::test {

struct PdfInfo {
  QByteArray raw;
  QList<QByteArray> streams;  // decompressed where they were compressed
  int largest_image = 0;      // widest image object, in pixels (0: none)
  double page_width = 0;      // first page's MediaBox, points
  double page_height = 0;

  bool IsPdf() const { return raw.startsWith("%PDF-"); }
  // Text shown with the text operators (BT … Tj/TJ … ET) in some stream.
  bool HasText() const {
    for (const QByteArray& s : streams)
      if (s.contains("BT") && (s.contains("Tj") || s.contains("TJ"))) return true;
    return false;
  }
  // The document title as the PDF writes it (UTF-16 with a byte-order mark).
  bool HasTitle(const QString& title) const {
    QByteArray utf16("\xFE\xFF", 2);
    for (const QChar c : title) {
      utf16.append(static_cast<char>(c.unicode() >> 8));
      utf16.append(static_cast<char>(c.unicode() & 0xFF));
    }
    return raw.contains(title.toLatin1()) || raw.contains(utf16);
  }
  // Lines drawn as paths (moveto/lineto, stroke) in some stream.
  bool HasPaths() const {
    for (const QByteArray& s : streams)
      if (s.contains(" l\n") || s.contains(" l ") || s.contains(" re")) return true;
    return false;
  }
};

inline PdfInfo InspectPdf(const QString& path) {
  PdfInfo info;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return info;
  info.raw = f.readAll();
  qsizetype at = 0;
  while ((at = info.raw.indexOf("stream", at)) >= 0) {
    if (at >= 3 && info.raw.mid(at - 3, 3) == "end") {
      at += 6;
      continue;
    }
    qsizetype start = at + 6;
    if (info.raw.mid(start, 2) == "\r\n")
      start += 2;
    else if (info.raw.mid(start, 1) == "\n")
      start += 1;
    const qsizetype end = info.raw.indexOf("endstream", start);
    if (end < 0) break;
    const QByteArray data = info.raw.mid(start, end - start);
    const qsizetype object = info.raw.lastIndexOf(" obj", at);
    const bool flate = object >= 0 && info.raw.mid(object, at - object).contains("/FlateDecode");
    if (flate) {
      // qUncompress wants the expected size first (a hint; it grows).
      QByteArray framed(4, '\0');
      qToBigEndian<quint32>(static_cast<quint32>(data.size() * 20 + 1024), framed.data());
      framed += data;
      info.streams.push_back(qUncompress(framed));
    } else {
      info.streams.push_back(data);
    }
    at = end + 9;
  }
  static const QRegularExpression image(QStringLiteral(
      "/Subtype\\s*/Image[^>]*?/Width\\s+(\\d+)|/Width\\s+(\\d+)[^>]*?/Subtype\\s*/Image"));
  auto it = image.globalMatch(QString::fromLatin1(info.raw));
  while (it.hasNext()) {
    const auto m = it.next();
    const int w = (m.captured(1).isEmpty() ? m.captured(2) : m.captured(1)).toInt();
    info.largest_image = std::max(info.largest_image, w);
  }
  static const QRegularExpression box(QStringLiteral(
      "/MediaBox\\s*\\[\\s*([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s+([-\\d.]+)\\s*\\]"));
  const auto m = box.match(QString::fromLatin1(info.raw));
  if (m.hasMatch()) {
    info.page_width = m.captured(3).toDouble() - m.captured(1).toDouble();
    info.page_height = m.captured(4).toDouble() - m.captured(2).toDouble();
  }
  return info;
}

}  // namespace korvex::graphs::test

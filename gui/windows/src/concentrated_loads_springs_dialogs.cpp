/*
 * Two option-table dialogs that differ only in the strings they pass to TDlgOptionTable: the
 * window title, the caption of the apply choice, the caption of the edit choice with its mnemonic,
 * and a closing key string.
 */
#include "korvex/windows/concentrated_loads_dialog.h"
#include "korvex/windows/springs_dialog.h"

namespace korvex::ui {

TDlgConcentratedLoads::TDlgConcentratedLoads(WindowHost& host, QWidget* parent)
    : TDlgOptionTable(host, parent, QStringLiteral("Concentrated Loads"),
                      QStringLiteral("&Apply Concentrated Loads"),
                      QStringLiteral("Edit Concentrated &Loads"), "ApplyConcentratedLoads") {}

TDlgSprings::TDlgSprings(WindowHost& host, QWidget* parent)
    : TDlgOptionTable(host, parent, QStringLiteral("Lateral & Rotational Springs"),
                      QStringLiteral("&Lateral and Rotational Springs"),
                      QStringLiteral("Edit Spring S&tiffness"), "ApplyLateralSprings") {}

}  // namespace korvex::ui

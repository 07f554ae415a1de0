"""python -m korvex: what korvex-run runs, from the Python package.

    python -m korvex wall.kv5d                    # one file
    python -m korvex --json a.kv5d b.kv5d         # several files, summary as JSON
    python -m korvex --jobs 2 *.kv5d              # two files at a time
    python -m korvex --package wall.pdf wall.kv5d # and the calculation package

Each file is checked as the desktop program checks it before a run (a file
it refuses is not analysed), analysed, and its report (.kv5o), plot data
(.kv5p) and iteration monitor (.kv5r) are written beside it; the summary is
korvex-run's, in the same words and units. Exit status: 0 every problem
solved, 2 a file refused by the checks or a run ended at an input error, 1 an
analysis failed.
"""
import argparse
import os
import sys

from ._korvex import _run_files


def main(argv=None):
    parser = argparse.ArgumentParser(
        prog="python -m korvex",
        description="Analyses each data file as korvex-run does: the checks the desktop "
                    "program makes before a run, then the analysis; the report (.kv5o), plot "
                    "data (.kv5p) and iteration monitor (.kv5r) are written beside it.")
    parser.add_argument("files", nargs="+", metavar="FILE.kv5d")
    parser.add_argument("--json", action="store_true", help="the summary as JSON")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1, metavar="N",
                        help="files analysed at once (default: the number of cores)")
    parser.add_argument("--package", metavar="OUT.pdf",
                        help="also the calculation package of the one file given")
    parser.add_argument("--paper", choices=["a4", "letter"],
                        help="the package's paper (default: the locale's)")
    args = parser.parse_args(argv)
    if args.jobs < 1:
        parser.error(f"--jobs needs a whole number of at least 1, not {args.jobs}")
    if args.package and len(args.files) != 1:
        parser.error("--package takes one data file")
    if args.paper and not args.package:
        parser.error("--paper is the paper of --package; give --package OUT.pdf too")
    text, status = _run_files(args.files, args.json, args.jobs)
    sys.stdout.write(text)
    if args.package and status != 1:
        from . import FileError, InputError, package
        try:
            pages = package.write_package(args.files[0], args.package, args.paper)
        except (InputError, FileError, ImportError) as e:
            print(f"python -m korvex: no package: {e}", file=sys.stderr)
            return status or 1
        paper = {"a4": "A4", "letter": "Letter"}[package._last_paper[0]]
        out = sys.stderr if args.json else sys.stdout
        print(f"  package {args.package} ({pages} {'page' if pages == 1 else 'pages'}, {paper})",
              file=out)
    return status


if __name__ == "__main__":
    sys.exit(main())

#!/bin/sh
# The Python tests against the installed package: a virtual environment that
# sees the system's packages (numpy, pandas, pytest, dask, mypy), the package
# installed into it by pip from the source tree without network (the
# extension built in the given CMake tree), its type stubs checked against
# it by mypy's stubtest, and pytest run from a folder outside the source
# tree.
#   installed_test.sh PYTHON SOURCE_DIR CMAKE_BUILD_DIR
set -eu
python=$1
source=$2
tree=$3
venv=$tree/python-venv
rm -rf "$venv"
"$python" -m venv --system-site-packages --without-pip "$venv"
KORVEX_CMAKE_BUILD_DIR=$tree "$venv/bin/python" -m pip install --no-build-isolation --no-deps \
  --no-index --quiet --disable-pip-version-check "$source"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
"$venv/bin/python" -m mypy.stubtest korvex
KORVEX_SOURCE_DIR=$source KORVEX_EXPECT_INSTALLED=$venv \
  "$venv/bin/python" -m pytest -q -p no:cacheprovider "$source/python/tests"

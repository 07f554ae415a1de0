"""Builds the korvex package: CMake makes the extension korvex._korvex
(pyproject.toml has the metadata). No network: run pip with
--no-build-isolation so that Debian's setuptools, wheel, CMake and pybind11
are used.

KORVEX_CMAKE_BUILD_DIR names a configured CMake build tree to build the
extension in (make test uses the release tree); otherwise a tree without the
desktop program is configured under build-python/: with its Qt libraries
where Qt 6 is installed (for korvex.write_package, the module
korvex._package), without them otherwise.
"""
import os
import pathlib
import re
import shutil
import subprocess
import sys
import sysconfig

from setuptools import Extension, setup
from setuptools.command.build_ext import build_ext
from setuptools.command.build_py import build_py

ROOT = pathlib.Path(__file__).resolve().parent
DEFINITIONS = ROOT / "core/tables/definitions/project_tables.ktd"


def engine_version():
    header = (ROOT / "engine/core/include/korvex/engine/analysis.h").read_text()
    return re.search(r'kEngineVersion = "([^"]+)"', header).group(1)


class BuildPy(build_py):
    """The table definitions go into the package as package data."""

    def run(self):
        super().run()
        target = pathlib.Path(self.build_lib) / "korvex"
        target.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(DEFINITIONS, target / DEFINITIONS.name)


class CMakeBuild(build_ext):
    def build_extension(self, ext):
        given = os.environ.get("KORVEX_CMAKE_BUILD_DIR")
        if given:
            tree = pathlib.Path(given).resolve()
            if not (tree / "CMakeCache.txt").is_file():
                raise RuntimeError(f"KORVEX_CMAKE_BUILD_DIR={given} is not a configured CMake tree")
        else:
            tree = ROOT / "build-python" / "cmake"
            options = ["cmake", "-S", str(ROOT), "-B", str(tree), "-DCMAKE_BUILD_TYPE=Release",
                       "-DKORVEX_BUILD_TESTS=OFF", "-DKORVEX_BUILD_BENCH=OFF",
                       f"-DPython3_EXECUTABLE={sys.executable}"]
            # With Qt's libraries where they are installed (the calculation
            # package); without the desktop program's otherwise.
            configured = subprocess.run(options + ["-DKORVEX_BUILD_GUI=ON"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
            if configured.returncode != 0:
                subprocess.run(options + ["-DKORVEX_BUILD_GUI=OFF"], check=True,
                               stdout=subprocess.DEVNULL)
        jobs = os.environ.get("CMAKE_BUILD_PARALLEL_LEVEL", str(os.cpu_count() or 1))
        subprocess.run(["cmake", "--build", str(tree), "--target", "korvex_python", "-j", jobs],
                       check=True, stdout=subprocess.DEVNULL)
        suffix = sysconfig.get_config_var("EXT_SUFFIX")
        built = tree / "python" / "korvex" / f"_korvex{suffix}"
        if not built.is_file():
            found = sorted(p.name for p in (tree / "python" / "korvex").glob("_korvex*"))
            raise RuntimeError(f"{built} was not built for this interpreter ({sys.executable}); "
                               f"the tree has {found}: configure it with "
                               f"-DPython3_EXECUTABLE={sys.executable}")
        target = pathlib.Path(self.get_ext_fullpath(ext.name))
        target.parent.mkdir(parents=True, exist_ok=True)
        shutil.copyfile(built, target)
        # korvex.write_package's renderer, where the tree has Qt.
        package = tree / "python" / "korvex" / f"_package{suffix}"
        if package.is_file():
            shutil.copyfile(package, target.parent / package.name)


setup(
    version=engine_version(),
    ext_modules=[Extension("korvex._korvex", sources=[])],
    cmdclass={"build_py": BuildPy, "build_ext": CMakeBuild},
    options={"build": {"build_base": str(ROOT / "build-python")},
             "egg_info": {"egg_base": str(ROOT / "build-python")}},
)

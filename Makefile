# Set-up, build and test in one place. `make run` and `make test` install the
# Debian packages that are missing (apt-get as root; otherwise they print the
# one line to run), configure, build, and then analyse the bundled example or
# run every test. Every target is described in docs/developing.md.

PACKAGES := g++ make cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev \
            clang libclang-rt-dev clang-format clang-tidy ccache locales \
            qt6-base-dev qt6-base-dev-tools qt6-charts-dev qt6-svg-dev libqt6opengl6-dev \
            libgl-dev libgl1-mesa-dri xvfb xauth fonts-dejavu-core \
            libxlsxwriter-dev libminizip-dev python3-openpyxl \
            pybind11-dev python3-dev python3-numpy python3-pytest python3-pandas \
            python3-distributed python3-matplotlib python3-setuptools python3-wheel \
            python3-pip python3-venv python3-mypy poppler-utils time
# cmake --build runs make below this one: no "Entering directory" lines.
MAKEFLAGS += --no-print-directory
# Debian's interpreter, whose packages the line above installs (a python3
# earlier on PATH, e.g. pyenv's, has none of them).
PYTHON   ?= /usr/bin/python3
JOBS     ?= $(shell nproc 2>/dev/null || echo 2)
PRESET   ?= release
BUILD    := build
EXAMPLE  ?= examples/cantilever-sheet-pile/cantilever.kv5d
FUZZ_SECONDS ?= 60
SEED     ?= 1
ACTIONS  ?= 100000
FUZZERS  = engine_run_fuzzer list_reader_fuzzer word_reader_fuzzer evaluator_fuzzer \
           definition_stream_fuzzer data_file_fuzzer plot_file_fuzzer

# The targets `make run` and `make gui` build (the rest of the tree waits for
# `make build` or `make test`).
ENGINE   := Korvex2015_DLL
RUNNER   := korvex-run
DESKTOP  := korvex

.PHONY: all deps configure build run gui test test-release test-asan test-fuzz \
        fuzz-build fuzz monkey bench clean format format-check tidy verification stubtest

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q "install ok installed" || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing:$$missing"; \
	    DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq$$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install -y$$missing"; exit 1; \
	  fi; \
	fi
	@# A decimal-comma locale for the locale tests.
	@if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$$'; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    sed -i 's/^# *de_DE.UTF-8 UTF-8/de_DE.UTF-8 UTF-8/' /etc/locale.gen; \
	    grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' >> /etc/locale.gen; \
	    locale-gen >/dev/null; \
	  else \
	    echo "The locale tests need de_DE.UTF-8: run locale-gen as root"; \
	  fi; \
	fi

configure: deps
	@cmake --preset $(PRESET) -DPython3_EXECUTABLE=$(PYTHON) >/dev/null

build: configure
	@cmake --build --preset $(PRESET) -j $(JOBS)

# The runner and the engine it runs, nothing else, then the bundled example.
run: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(RUNNER) $(ENGINE)
	@$(BUILD)/bin/korvex-run $(EXAMPLE)

# The desktop program (and the engine it loads) on the bundled example.
gui: configure
	@cmake --build --preset $(PRESET) -j $(JOBS) --target $(DESKTOP) $(ENGINE)
	@$(BUILD)/bin/korvex $(EXAMPLE)

# The format check, then every test three ways: the release build, the whole
# suite (the desktop program's tests and its short monkey session included)
# under the address and undefined-behaviour sanitizers, and a smoke run of
# every fuzz target.
test: format-check test-release test-asan test-fuzz

test-release: build
	@ctest --preset $(PRESET) -j $(JOBS)

test-asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --preset asan -j $(JOBS)

# A long random session of the desktop program: make monkey SEED=7 ACTIONS=100000
monkey: build
	@KORVEX_MONKEY_SEED=$(SEED) KORVEX_MONKEY_ACTIONS=$(ACTIONS) QT_QPA_PLATFORM=offscreen \
	  QTEST_FUNCTION_TIMEOUT=86400000 \
	  KORVEX_SOURCE_DIR=$(CURDIR) KORVEX_BIN_DIR=$(CURDIR)/$(BUILD)/bin LC_ALL=C.UTF-8 \
	  $(BUILD)/bin/test_ui_monkey

fuzz-build: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target $(FUZZERS)

test-fuzz: fuzz-build
	@ctest --preset fuzz -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS; new inputs go to build-fuzz/corpus and
# crashes to build-fuzz/artifacts, the seeds in fuzz/corpus stay as they are.
fuzz: fuzz-build
	@mkdir -p build-fuzz/artifacts; failed=""; \
	for t in $(FUZZERS); do \
	  mkdir -p build-fuzz/corpus/$$t; \
	  echo "== $$t ($(FUZZ_SECONDS) s)"; \
	  build-fuzz/bin/$$t -max_total_time=$(FUZZ_SECONDS) -timeout=10 -rss_limit_mb=2048 \
	    -print_final_stats=1 -artifact_prefix=build-fuzz/artifacts/$$t- \
	    build-fuzz/corpus/$$t fuzz/corpus/$$t > build-fuzz/$$t.log 2>&1 || failed="$$failed $$t"; \
	  grep -E '^(Done|stat::number_of_executed_units|SUMMARY)' build-fuzz/$$t.log; \
	done; \
	if [ -n "$$failed" ]; then \
	  echo "Findings in:$$failed (logs build-fuzz/<target>.log, inputs build-fuzz/artifacts)"; exit 1; \
	fi

# The verification manual: runs the verification cases and writes
# docs/verification (Markdown, figures, PDF) and the technical manual's
# drawings (docs/images/technical-*); `make test` fails while a case leaves its
# tolerance or the committed manual's tables differ from what the cases give.
verification: build
	@$(BUILD)/bin/korvex-verification --output docs/verification --technical docs/images

# The Python package's type stubs against the extension built here (make
# test checks them against the package as pip installs it).
stubtest: build
	@cd $(BUILD) && PYTHONPATH=python $(PYTHON) -m mypy.stubtest korvex

bench: build
	@$(BUILD)/bin/korvex-bench

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check: deps
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

# clang-tidy with the checks of .clang-tidy over every source file the release
# tree compiles, JOBS files at a time, after the build (the files moc writes
# are included by the tests). Its compile commands
# (build/compile_commands.json) are copied to build/tidy/ without GCC's
# precompiled headers, which clang cannot read; each file includes its own.
tidy: build
	@if [ ! -f .clang-tidy ]; then \
	  echo "make tidy: there is no .clang-tidy at the top of the source tree, so no checks are named."; \
	  echo "Add one (Checks: ..., CheckOptions: ...) and run make tidy again."; exit 1; \
	fi
	@mkdir -p $(BUILD)/tidy && $(PYTHON) -c 'import json, re; \
	  db = json.load(open("$(BUILD)/compile_commands.json")); \
	  [e.update(command=re.sub(r" -Winvalid-pch| -include \S*cmake_pch\.hxx", "", e["command"])) for e in db]; \
	  json.dump(db, open("$(BUILD)/tidy/compile_commands.json", "w"), indent=1)'
	@files=$$(git ls-files '*.cpp' | $(PYTHON) -c 'import json, os, sys; \
	  db = {os.path.realpath(os.path.join(e["directory"], e["file"])) for e in json.load(open("$(BUILD)/tidy/compile_commands.json"))}; \
	  print("\n".join(os.path.realpath(f) for f in sys.stdin.read().split() if os.path.realpath(f) in db))'); \
	  echo "clang-tidy: $$(echo "$$files" | wc -w) files"; \
	  if command -v run-clang-tidy >/dev/null; then \
	    run-clang-tidy -quiet -p $(BUILD)/tidy -j $(JOBS) $$(for f in $$files; do printf '^%s$$ ' "$$f"; done); \
	  else \
	    echo "$$files" | xargs -n 4 -P $(JOBS) clang-tidy --quiet -p $(BUILD)/tidy; \
	  fi

clean:
	@rm -rf build build-debug build-asan build-tsan build-fuzz

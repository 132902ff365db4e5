# The two everyday commands: `make run` and `make test`. Each installs what it needs first, and
# each builds in a folder of its own (the tests make every warning an error, the program does
# not), so that going from one to the other rebuilds nothing.
BUILD_DIR ?= build
TEST_BUILD_DIR ?= build-test
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# Extra options for the configure step, e.g. CMAKE_ARGS=-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON.
CMAKE_ARGS ?=
# The build's progress, without make's own chatter about directories.
MAKEFLAGS += --no-print-directory
INSTALL = tools/install-dependencies.sh

.PHONY: all program run test sanitize fuzz bench windows test-windows test-cross web test-web \
  bench-web readme-figures test-office lint test-clang install uninstall dist test-dist clean

all: program

# Configured once; keyed on the generator's own output, so that a configure that failed (a
# package missing) is simply run again next time.
$(BUILD_DIR)/Makefile:
	cmake -S . -B $(BUILD_DIR) -G "Unix Makefiles" $(CMAKE_ARGS)

# The program alone: no test and nothing that only the tests need. Its warnings stay warnings,
# also in a folder that an older `make test` configured to make them errors.
program:
	@$(INSTALL) run
	@$(MAKE) $(BUILD_DIR)/Makefile
	@if grep -qx 'TOE_WERROR:BOOL=ON' $(BUILD_DIR)/CMakeCache.txt; then \
	  cmake -S . -B $(BUILD_DIR) -DTOE_WERROR=OFF $(CMAKE_ARGS); \
	fi
	cmake --build $(BUILD_DIR) -j $(JOBS) --target toe-transient

run: program
	./$(BUILD_DIR)/toe-transient

# Configured again, so that GoogleTest is found once it has been installed; every warning of
# our own code is an error here.
test:
	@$(INSTALL) test
	cmake -S . -B $(TEST_BUILD_DIR) -G "Unix Makefiles" -DTOE_WERROR=ON $(CMAKE_ARGS)
	cmake --build $(TEST_BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(TEST_BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The whole test suite on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	@$(INSTALL) test
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOE_SANITIZE=ON -DTOE_WERROR=ON \
	  $(CMAKE_ARGS)
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure --no-tests=error -j $(JOBS)

# Every fuzz target for FUZZ_SECONDS, side by side, from the committed seeds; findings land in
# build-fuzz/.
FUZZ_SECONDS ?= 20
fuzz:
	@$(INSTALL) fuzz
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOE_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS)
	tests/fuzz/run_targets.sh build-fuzz $(FUZZ_SECONDS)

# What a run costs, in instructions, memory and time, beside `cat` and `/bin/true` of the same
# keys, each goal beside its figure, the answer key of 1,000 variants, the key's memory up to a
# million variants, then each extended operation, software beside hardware; a benchmark to run
# by hand, not a test.
bench: program
	@$(INSTALL) bench
	bench/whole_run.sh $(BUILD_DIR)/toe-transient
	bench/answer_key.sh $(BUILD_DIR)/toe-transient
	bench/key_memory.sh $(BUILD_DIR)/toe-transient
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target bench-arithmetic
	$(BUILD_DIR)/bench/bench-arithmetic

# The Windows program, cross-built with mingw-w64: build-windows/toe-transient.exe, one file
# that needs no DLL. Its tests run under Wine, the transcripts byte for byte, and the report is
# compared with the Linux build's on generated circuits.
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_CMAKE = tools/configure.sh windows-x86_64 $(WINDOWS_BUILD_DIR)
windows:
	@$(INSTALL) run windows
	$(WINDOWS_CMAKE) -DBUILD_TESTING=OFF -DTOE_WERROR=OFF
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target toe-transient

test-windows: program
	@$(INSTALL) windows
	$(WINDOWS_CMAKE) -DBUILD_TESTING=ON -DTOE_WERROR=ON \
	  -DTOE_LINUX_PROGRAM=$(abspath $(BUILD_DIR))/toe-transient
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The program for two machines unlike x86-64, 64-bit ARM and the big-endian s390x, cross-built
# and linked statically (build-aarch64/, build-s390x/). Their tests run under qemu-user: the
# unit tests, the transcripts byte for byte, and the report against the x86-64 build's on
# generated circuits.
CROSS_MACHINES = aarch64 s390x
test-cross: program
	@$(INSTALL) cross
	@set -e; for machine in $(CROSS_MACHINES); do \
	  echo "== $$machine, under qemu-$$machine"; \
	  tools/configure.sh linux-$$machine build-$$machine \
	    -DTOE_WERROR=ON -DTOE_LINUX_PROGRAM=$(abspath $(BUILD_DIR))/toe-transient; \
	  cmake --build build-$$machine -j $(JOBS); \
	  JOBS=$(JOBS) ctest --test-dir build-$$machine --output-on-failure --no-tests=error -j $(JOBS); \
	done

# The web page, built with Debian's emscripten: build-web/toe-transient.html, one file with the
# program's WebAssembly, the terminal widget and the page inside. Its tests open it in headless
# Chromium and compare what it saves with the transcripts and with the Linux build's reports.
# Built for size: the page is downloaded whole before it runs, while a run's time goes to the
# terminal's drawing rather than to the arithmetic (make bench-web: no slower than at -O3).
WEB_BUILD_DIR ?= build-web
WEB_CMAKE = tools/configure.sh web $(WEB_BUILD_DIR) -DBUILD_TESTING=OFF
WEB_PAGE = $(WEB_BUILD_DIR)/toe-transient.html

# The pinned node packages (the widget, and the browser driver of the tests), installed when
# missing or when the lock file has changed. npm's warnings are kept back, its errors shown:
# packages deep in the linter's tree (its cache's) ask for Node 22 in their engines field, and
# no version of them that ESLint takes asks less, though the linter runs on Node 20 and the
# page's build never loads them.
node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund --loglevel=error

web: node_modules/.package-lock.json
	@$(INSTALL) web
	$(WEB_CMAKE)
	cmake --build $(WEB_BUILD_DIR) -j $(JOBS) --target toe-transient-page

WEB_TEST_ENV = TOE_PAGE=$(WEB_PAGE) TOE_LINUX_PROGRAM=$(BUILD_DIR)/toe-transient \
  TOE_SCREENSHOTS=$(WEB_BUILD_DIR)/screenshots
test-web: program web
	node --test tests/web/pure/*.test.mjs
	$(WEB_TEST_ENV) node --test --test-concurrency=2 tests/web/*.test.mjs

# The README's figures of the page (its size), written into the README from the page's build;
# the page's tests fail while the README gives other figures.
readme-figures: web
	node web/readme_figures.mjs $(WEB_BUILD_DIR)/readme-figures.txt README.md

# The page's size, the time to its title screen and the time to a full report.
bench-web: web
	TOE_PAGE=$(WEB_PAGE) node bench/page.mjs

# The graphs of a slow, a fast and a C = 2e-5 F circuit as LibreOffice Draw and Writer lay
# them out: their text checked in the PDFs, the PDFs and PNGs left in build-office/ to be
# looked at; and the tables as Calc reads them, with Russian and with English settings.
test-office: program
	@$(INSTALL) office
	tests/office/libreoffice_rendering.sh $(BUILD_DIR)/toe-transient build-office

# The program, its manual pages and its docs under PREFIX (within DESTDIR when set, as a
# package's staging tree wants); `make uninstall` with the same PREFIX and DESTDIR removes them.
PREFIX ?= /usr/local
install: program
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD_DIR) --prefix "$(PREFIX)"

uninstall: program
	DESTDIR="$(DESTDIR)" cmake -DBUILD_DIR=$(BUILD_DIR) -DPREFIX="$(PREFIX)" \
	  -P packaging/uninstall.cmake

# The release files in dist/, made from the commit by tools/make-dist.sh in build-dist/. Their
# checks: every package unpacked and its program run on the examples, lintian, a second
# release from a fresh clone, byte for byte the same, every program that second release ran
# and every tool its configures found from the packages that `dist` installs, and a third
# release from the unpacked source archive, without git, byte for byte the same again.
dist:
	@$(INSTALL) run dist
	@$(MAKE) node_modules/.package-lock.json
	JOBS=$(JOBS) tools/make-dist.sh

test-dist: dist
	@$(INSTALL) test-dist
	tests/packaging/check_dist.sh dist $$(cat build-dist/linux-x86_64/packaging/version) \
	  $$(git describe --always --dirty --abbrev=12) build-dist
	tools/check-reproducible.sh --trace build-dist/second-release.trace
	tests/packaging/release_needs_only_its_group.sh build-dist/second-release.trace build-dist
	tests/packaging/release_from_source_archive.sh dist

# An awk program that prints, NUL-ended, each file it reads that is a shell script: one named .sh,
# or one whose first line runs a Bourne-style shell, so a script without the suffix is checked.
PRINT_SHELL_SCRIPTS = 'FNR == 1 { \
    if (FILENAME ~ /\.sh$$/ || /^\#! *\/(usr\/)?bin\/(env +)?(ba|da|k)?sh( |$$)/) \
      printf "%s%c", FILENAME, 0; \
    nextfile \
  }'

# The sources checked as they are kept: the C++ and the scripts as clang-format lays them out
# (.clang-format), the scripts against ESLint's rules (eslint.config.mjs), and the shell scripts
# against shellcheck at its default severity; any difference or note fails.
lint:
	@$(INSTALL) lint
	@$(MAKE) node_modules/.package-lock.json
	git ls-files -z '*.cpp' '*.h' '*.js' '*.mjs' | xargs -0 clang-format --dry-run --Werror
	npm run --silent lint
	git ls-files -z | xargs -0 -r awk $(PRINT_SHELL_SCRIPTS) | xargs -0 -r shellcheck

# The program and the tests built with clang as well, every warning an error, and the tests run
# (CI runs this).
test-clang:
	@$(INSTALL) test clang
	CXX=clang++ cmake -S . -B build-clang -G "Unix Makefiles" -DTOE_WERROR=ON $(CMAKE_ARGS)
	cmake --build build-clang -j $(JOBS)
	ctest --test-dir build-clang --output-on-failure --no-tests=error -j $(JOBS)

# Every folder that a target here or CI builds in.
clean:
	rm -rf $(BUILD_DIR) $(TEST_BUILD_DIR) build-sanitize build-fuzz build-clang $(WINDOWS_BUILD_DIR) \
	  $(CROSS_MACHINES:%=build-%) $(WEB_BUILD_DIR) build-office build-dist dist

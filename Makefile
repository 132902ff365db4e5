# The two everyday commands: `make run` and `make test`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build run test sanitize fuzz windows test-windows web test-web bench-web clean

all: build

$(BUILD_DIR)/CMakeCache.txt:
	cmake -S . -B $(BUILD_DIR)

build: $(BUILD_DIR)/CMakeCache.txt
	cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	./$(BUILD_DIR)/toe-transient

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# The whole test suite on a build with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitize:
	cmake -S . -B build-sanitize -DCMAKE_BUILD_TYPE=Debug -DTOE_SANITIZE=ON
	cmake --build build-sanitize -j $(JOBS)
	ctest --test-dir build-sanitize --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS, from the committed seeds; findings land in build-fuzz/.
FUZZ_SECONDS ?= 20
fuzz:
	cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTOE_FUZZ=ON -DBUILD_TESTING=OFF
	cmake --build build-fuzz -j $(JOBS)
	@for target in $$(tr ';' ' ' < build-fuzz/tests/fuzz/targets.txt); do \
	  mkdir -p build-fuzz/corpus/$$target; \
	  echo "fuzzing $$target for $(FUZZ_SECONDS) s"; \
	  build-fuzz/tests/fuzz/$$target -max_total_time=$(FUZZ_SECONDS) -print_final_stats=0 \
	    -artifact_prefix=build-fuzz/$$target- build-fuzz/corpus/$$target \
	    tests/fuzz/corpus/$$target || exit 1; \
	done

# The Windows program, cross-built with mingw-w64: build-windows/toe-transient.exe, one file
# that needs no DLL. Its tests run under Wine, the transcripts byte for byte, and the report is
# compared with the Linux build's on generated circuits.
WINDOWS_BUILD_DIR ?= build-windows
WINDOWS_CMAKE = cmake -S . -B $(WINDOWS_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
windows:
	$(WINDOWS_CMAKE) -DBUILD_TESTING=OFF
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS) --target toe-transient

test-windows: build
	$(WINDOWS_CMAKE) -DBUILD_TESTING=ON -DTOE_LINUX_PROGRAM=$(abspath $(BUILD_DIR))/toe-transient
	cmake --build $(WINDOWS_BUILD_DIR) -j $(JOBS)
	ctest --test-dir $(WINDOWS_BUILD_DIR) --output-on-failure --no-tests=error -j $(JOBS)

# The web page, built with Debian's emscripten: build-web/toe-transient.html, one file with the
# program's WebAssembly, the terminal widget and the page inside. Its tests open it in headless
# Chromium and compare what it saves with the transcripts and with the Linux build's reports.
WEB_BUILD_DIR ?= build-web
WEB_CMAKE = cmake -S . -B $(WEB_BUILD_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake \
  -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF
WEB_PAGE = $(WEB_BUILD_DIR)/toe-transient.html

# The pinned node packages (the widget, and the browser driver of the tests), installed when
# missing or when the lock file has changed.
node_modules/.package-lock.json: package.json package-lock.json
	npm ci --no-audit --no-fund

web: node_modules/.package-lock.json
	$(WEB_CMAKE)
	cmake --build $(WEB_BUILD_DIR) -j $(JOBS) --target toe-transient-page

WEB_TEST_ENV = TOE_PAGE=$(WEB_PAGE) TOE_LINUX_PROGRAM=$(BUILD_DIR)/toe-transient \
  TOE_SCREENSHOTS=$(WEB_BUILD_DIR)/screenshots
test-web: build web
	$(WEB_TEST_ENV) node --test --test-concurrency=2 tests/web/*.test.mjs

# The page's size, the time to its title screen and the time to a full report.
bench-web: web
	TOE_PAGE=$(WEB_PAGE) node tests/web/page_benchmark.mjs

clean:
	rm -rf $(BUILD_DIR) build-sanitize build-fuzz $(WINDOWS_BUILD_DIR) $(WEB_BUILD_DIR)

# Front door: every target does its own set-up (packages, configure) first.
BUILD_DIR ?= build
BUILD_TYPE ?= Release
JOBS ?= $(shell nproc)
ARGS ?=

.PHONY: all setup configure build run test bench asan fuzz levels verify-levels clean format web serve-web test-web

all: build

setup:
	@scripts/bootstrap

configure: setup
	@cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_EXTRA) >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@$(BUILD_DIR)/bin/quillon $(ARGS)

# The browser build too: CTest's web.browser_level1 plays it in headless Chromium.
test: build web
	@cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: build
	@for b in $(BUILD_DIR)/bin/bench_*; do echo "== $$b"; $$b; done

# Sanitizer build in its own folder, tests included.
asan:
	@$(MAKE) --no-print-directory test BUILD_DIR=build-asan BUILD_TYPE=Debug \
		CMAKE_EXTRA=-DQUILLON_SANITIZE=ON

# The fuzz targets against libFuzzer in build-fuzz (clang): each runs over its corpus; with
# FUZZ_SECONDS=N each then fuzzes for N seconds from a copy of its corpus and reports execs and crashes.
FUZZ_TARGETS = fuzz_level_file fuzz_catalog fuzz_template fuzz_server_data fuzz_tmx_map
FUZZ_SECONDS ?=
fuzz: setup
	@CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DQUILLON_FUZZ=ON >/dev/null
	@cmake --build build-fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	@cd build-fuzz && ctest -L fuzz --output-on-failure
	@if [ -n "$(FUZZ_SECONDS)" ]; then for t in $(FUZZ_TARGETS); do \
		rm -rf build-fuzz/work/$$t && mkdir -p build-fuzz/work/$$t build-fuzz/crashes/$$t && \
		cp fuzz/corpus/$$t/* build-fuzz/work/$$t/ && \
		build-fuzz/bin/$$t -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -max_len=65536 \
			-artifact_prefix=build-fuzz/crashes/$$t/ build-fuzz/work/$$t 2>build-fuzz/$$t.log; \
		echo "$$t: $$(grep -o 'stat::number_of_executed_units: *[0-9]*' build-fuzz/$$t.log | grep -o '[0-9]*$$') execs," \
			"$$(ls build-fuzz/crashes/$$t | wc -l) crashes"; done; fi

# Every shipped level (assets/levels/lv_*.json and solutions.json) from fixed seeds, then checked.
levels: build
	@$(BUILD_DIR)/bin/quillon-levels make --work $(BUILD_DIR)/levels-work
	@$(BUILD_DIR)/bin/quillon-levels check

# The static check of every level file, then the bot plays all of them in the real game, in parallel.
verify-levels: build
	@$(BUILD_DIR)/bin/quillon-levels check
	@scripts/verify_levels $(BUILD_DIR)/bin/quillon $(BUILD_DIR)/verify-levels.txt 1-500 $(JOBS)
	@echo "verify-levels: random play of levels 2-500, report in $(BUILD_DIR)/random-play.txt"
	@$(BUILD_DIR)/bin/quillon --headless --random-play 2-500 --seed 1 >$(BUILD_DIR)/random-play.raw 2>&1; \
		status=$$?; grep -v '^host: ' $(BUILD_DIR)/random-play.raw >$(BUILD_DIR)/random-play.txt; \
		rm -f $(BUILD_DIR)/random-play.raw; grep -A6 '^random play: ' $(BUILD_DIR)/random-play.txt; exit $$status

# The browser build: the same game through Debian's emscripten, in build-web/ (quillon.html and its files).
WEB_DIR ?= build-web
WEB_PORT ?= 8080
web: setup
	@NODE_PATH=/usr/share/nodejs emcmake cmake -S . -B $(WEB_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	@NODE_PATH=/usr/share/nodejs cmake --build $(WEB_DIR) -j $(JOBS)

# The browser test alone: level 1 played in headless Chromium, screenshots and measures in build-web/.
test-web: web
	@node tests/web/browser_test.mjs $(WEB_DIR) $(WEB_DIR)/browser-test

# Serves the browser build to this machine and the local network (a phone on the same Wi-Fi).
serve-web: web
	@echo "Open http://localhost:$(WEB_PORT)/quillon.html (or this machine's address from a phone)"
	@python3 -m http.server $(WEB_PORT) --directory $(WEB_DIR)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	@rm -rf build build-asan build-web

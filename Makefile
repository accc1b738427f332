# make run   : install what is missing, build the game, its assets and the headless runner, start the game
# make test  : the same set-up, then every test, then every test again under ASan+UBSan
# make bench : the benchmarks          make fuzz : each libFuzzer target for FUZZ_SECONDS
#              (an input taking FUZZ_TIMEOUT seconds or FUZZ_RSS_MB of memory is a finding)
# make soak  : SOAK_SECONDS of game time at 1/60 s frames with random keys under ASan+UBSan;
#              fails on a sanitizer report or a heap (less the pictures' span tables) that grows by
#              over 128 kB after the first stage
# make format: lays every source file out as .clang-format says (make test checks it)
# make screenshot: remakes docs/screenshot.png from a headless run (scripts/screenshot)
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
FUZZ_DIR   ?= build-fuzz
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 5
FUZZ_RSS_MB  ?= 2048
SOAK_SECONDS ?= 3600
SOAK_SEED    ?= 1
JOBS       ?= $(shell nproc)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)

.PHONY: all deps build run test test-plain test-asan bench fuzz soak format clean

all: build

deps:
	@bash scripts/install-deps

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The game binary depends on the assets; the headless runner the README names
# comes along; tests, benchmarks and fuzz targets are left to their own targets.
run: deps $(BUILD_DIR)/build.ninja
	cmake --build $(BUILD_DIR) -j $(JOBS) --target varnosk varnosk-sim
	$(BUILD_DIR)/bin/varnosk

test-plain: build
	cd $(BUILD_DIR) && ctest $(CTEST_FLAGS)

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DVARNOSK_SANITIZE=ON -DVARNOSK_BENCH=OFF

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest $(CTEST_FLAGS)

test: test-plain test-asan

bench: build
	@for b in $(BUILD_DIR)/bin/bench-*; do echo "== $$b"; $$b || exit 1; done

$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVARNOSK_FUZZ=ON

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@for f in $(FUZZ_DIR)/bin/fuzz-*; do \
	  name=$${f##*/fuzz-}; mkdir -p $(FUZZ_DIR)/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -rss_limit_mb=$(FUZZ_RSS_MB) \
	    -artifact_prefix=tests/fuzz/corpus/$$name/ \
	    $(FUZZ_DIR)/corpus/$$name tests/fuzz/corpus/$$name || exit 1; \
	done

soak: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS) --target varnosk-soak
	cd $(ASAN_DIR)/bin && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./varnosk-soak $(SOAK_SECONDS) $(SOAK_SEED)

# Lays every source file out as .clang-format says (make test checks it).
format: deps
	git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' 'tests/*.c' \
	  'bench/*.cpp' 'bench/*.h' 'bench/*.c' 'cmake/*.cpp' | xargs clang-format-14 -i

# The README's picture, drawn by the headless runner from the stand-in assets.
.PHONY: screenshot
screenshot: deps $(BUILD_DIR)/build.ninja
	BUILD_DIR=$(BUILD_DIR) bash scripts/screenshot

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR)

# make run   : install what is missing, build the game, its assets and the headless runner, start the game
# make test  : the same set-up, then every test, then every test again under ASan+UBSan
# make bench : the benchmarks          make fuzz : each libFuzzer target for FUZZ_SECONDS
#              (an input taking FUZZ_TIMEOUT seconds or FUZZ_RSS_MB of memory is a finding)
# make soak  : SOAK_SECONDS of game time at 1/60 s frames with random keys under ASan+UBSan;
#              fails on a sanitizer report or a heap (less the pictures' span tables) that grows by
#              over 128 kB after the first stage, and where fewer than two stage changes came (nothing
#              compared); refuses (status 2) a SOAK_SECONDS under 1100, too short for them to be sure
# make tsan  : the thread and signal tests (every start of the game, its box, its display
#              watch and sound thread, its ends by signals) under ThreadSanitizer, in build-tsan
# make format: lays every source file out as .clang-format says (make test checks it)
# make screenshot: remakes docs/screenshot.png from a headless run (scripts/screenshot)
BUILD_DIR  ?= build
ASAN_DIR   ?= build-asan
FUZZ_DIR   ?= build-fuzz
TSAN_DIR   ?= build-tsan
FUZZ_SECONDS ?= 60
FUZZ_TIMEOUT ?= 5
FUZZ_RSS_MB  ?= 2048
SOAK_SECONDS ?= 3600
SOAK_SEED    ?= 1
# Handed to the soak run through its environment, each as one argument whatever it holds.
export SOAK_SECONDS SOAK_SEED
JOBS       ?= $(shell nproc)
CTEST_FLAGS ?= --output-on-failure -j $(JOBS)

.PHONY: all deps build run test test-plain test-asan tsan bench fuzz soak format clean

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

# ctest fails a build folder that lists no test, rather than passing with none run.
test-plain: build
	cd $(BUILD_DIR) && ctest --no-tests=error $(CTEST_FLAGS)

$(ASAN_DIR)/build.ninja: | deps
	cmake -S . -B $(ASAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DVARNOSK_SANITIZE=ON -DVARNOSK_BENCH=OFF

test-asan: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS)
	cd $(ASAN_DIR) && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ctest --no-tests=error $(CTEST_FLAGS)

test: test-plain test-asan

# The tests that start the game (its display watch, its box's process, its
# sound's thread, its ends by signals, under every desktop) and the event
# queue's posts from other threads. A report makes a program's status 66,
# which fails the test (or the game's run in it) it comes in.
TSAN_TESTS ?= GameProcessTest|BoxTest|I3Test|TwoMonitorsTest|WaylandTest|StopAndSignalTest|StartupProcessTest|FewDescriptors|InstanceLockTest|SystemEventsTest
$(TSAN_DIR)/build.ninja: | deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
	  -DVARNOSK_TSAN=ON -DVARNOSK_BENCH=OFF

# Without address randomisation: clang 14's runtime cannot lay out its
# shadow memory among the randomised mappings of kernels that spread them
# wider (vm.mmap_rnd_bits above 28).
tsan: deps $(TSAN_DIR)/build.ninja
	cmake --build $(TSAN_DIR) -j $(JOBS) --target test_platform varnosk varnosk-sim
	cd $(TSAN_DIR) && setarch $$(uname -m) -R ctest --no-tests=error $(CTEST_FLAGS) -R '$(TSAN_TESTS)'

# Each loop fails where it finds nothing to run: a build without them would pass having run nothing.
bench: build
	@set -- $(BUILD_DIR)/bin/bench-*; [ -x "$$1" ] || { echo "make bench: no benchmarks in $(BUILD_DIR)/bin" \
	  "(VARNOSK_BENCH is OFF there: configure it with -DVARNOSK_BENCH=ON, the default)" >&2; exit 1; }; \
	for b in "$$@"; do echo "== $$b"; $$b || exit 1; done

$(FUZZ_DIR)/build.ninja: | deps
	cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DVARNOSK_FUZZ=ON

fuzz: deps $(FUZZ_DIR)/build.ninja
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	@set -- $(FUZZ_DIR)/bin/fuzz-*; [ -x "$$1" ] || { echo "make fuzz: no fuzz targets in $(FUZZ_DIR)/bin" \
	  "(each tests/fuzz/*_fuzz.cpp makes one)" >&2; exit 1; }; \
	for f in "$$@"; do \
	  name=$${f##*/fuzz-}; mkdir -p $(FUZZ_DIR)/corpus/$$name tests/fuzz/corpus/$$name; \
	  echo "== $$name ($(FUZZ_SECONDS) s)"; \
	  $$f -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -rss_limit_mb=$(FUZZ_RSS_MB) \
	    -artifact_prefix=tests/fuzz/corpus/$$name/ \
	    $(FUZZ_DIR)/corpus/$$name tests/fuzz/corpus/$$name || exit 1; \
	done

soak: deps $(ASAN_DIR)/build.ninja
	cmake --build $(ASAN_DIR) -j $(JOBS) --target varnosk-soak
	cd $(ASAN_DIR)/bin && ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp:print_suppressions=0 \
	  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 ./varnosk-soak "$$SOAK_SECONDS" "$$SOAK_SEED"

# Lays every source file out as .clang-format says (make test checks it).
format: deps
	git ls-files 'src/*.cpp' 'src/*.h' 'tools/*.cpp' 'tools/*.h' 'tests/*.cpp' 'tests/*.h' 'tests/*.c' \
	  'bench/*.cpp' 'bench/*.h' 'bench/*.c' 'cmake/*.cpp' | xargs clang-format-14 -i

# The README's picture, drawn by the headless runner from the stand-in assets.
.PHONY: screenshot
screenshot: deps $(BUILD_DIR)/build.ninja
	BUILD_DIR=$(BUILD_DIR) bash scripts/screenshot

clean:
	rm -rf $(BUILD_DIR) $(ASAN_DIR) $(FUZZ_DIR) $(TSAN_DIR)

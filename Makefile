# Two entry points: `make run` starts the editor, `make test` runs every test headless.
JOBS   ?= $(shell nproc)
BUILD  ?= build
ASAN   ?= build-asan
TSAN   ?= build-tsan
FUZZ   ?= build-fuzz
FUZZ_SECONDS ?= 60
CMAKE_GEN := $(shell command -v ninja >/dev/null 2>&1 && echo "-G Ninja")

.PHONY: setup build run test test-main test-asan test-tsan fuzz bench clean

setup:
	@bash scripts/setup

build: setup
	@if [ ! -f $(BUILD)/CMakeCache.txt ]; then cmake -S . -B $(BUILD) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo; fi
	cmake --build $(BUILD) -j $(JOBS)

run: build
	cd $(BUILD)/bin && ./TarnusEditor

# ctest runs each test in a process of its own; then every test program runs once whole, its
# tests shuffled (TARN_TEST_SEED=<n> repeats an order), so a test that leans on another's state fails.
test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@bash scripts/shuffled-tests $(BUILD) $(JOBS)

# Whole tree again with AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan: setup
	@if [ ! -f $(ASAN)/CMakeCache.txt ]; then cmake -S . -B $(ASAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=address,undefined -DTARN_BENCH=OFF; fi
	cmake --build $(ASAN) -j $(JOBS)
	cd $(ASAN) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

# The non-GUI code with ThreadSanitizer (threads of the emulator and the links).
test-tsan: setup
	@if [ ! -f $(TSAN)/CMakeCache.txt ]; then cmake -S . -B $(TSAN) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=Debug -DTARN_SANITIZE=thread -DTARN_GUI=OFF -DTARN_BENCH=OFF; fi
	cmake --build $(TSAN) -j $(JOBS)
	cd $(TSAN) && ctest --output-on-failure -j $(JOBS)

test: test-main test-asan test-tsan

# The libFuzzer harnesses (clang, address and undefined sanitizers; the editor's and the tools'
# readers with the GUI built in), each run for FUZZ_SECONDS with a CPU bound per input that grows
# with its size; fails when any left a crash, timeout, leak or oom file.
fuzz: setup
	@if [ ! -f $(FUZZ)/CMakeCache.txt ]; then CC=clang CXX=clang++ cmake -S . -B $(FUZZ) $(CMAKE_GEN) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARN_FUZZ=ON -DTARN_TESTS=OFF -DTARN_BENCH=OFF; fi
	cmake --build $(FUZZ) -j $(JOBS)
	@bash scripts/fuzz $(FUZZ) $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf $(BUILD) $(ASAN) $(TSAN) $(FUZZ)

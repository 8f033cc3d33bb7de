# Two commands for a fresh Debian machine: `make run` and `make test`.
BUILD      ?= build
ASAN_BUILD ?= build-asan
RUN_HOME   ?= $(CURDIR)/run-home
JOBS       ?= $(shell nproc)

.PHONY: deps build run test test-main test-asan bench home clean fuzz

deps:
	@scripts/install-deps

$(BUILD)/Makefile: CMakeLists.txt
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

build: deps $(BUILD)/Makefile
	cmake --build $(BUILD) -j $(JOBS)

# A ready home directory: the shipped settings, documentation, sounds,
# critical-value tables and sample series. Existing files are kept, so the
# settings a user changed survive the next `make run`.
home:
	@scripts/prepare-home "$(RUN_HOME)"

run: build home
	cd "$(RUN_HOME)" && "$(CURDIR)/$(BUILD)/vemtar" $(ARGS)

test: deps test-main test-asan

test-main: build
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DVEMTAR_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --output-on-failure -j $(JOBS)

# libFuzzer targets of the reader and the settings parser (not part of
# `make test`): builds them with clang, then runs each for FUZZ_SECONDS from a
# corpus seeded with examples/series (fuzz-corpus/ keeps what they find).
FUZZ_BUILD   ?= build-fuzz
FUZZ_SECONDS ?= 60
fuzz:
	@command -v clang++ >/dev/null || (apt-get update && apt-get install -y clang)
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVEMTAR_FUZZ=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS)
	mkdir -p fuzz-corpus/reader fuzz-corpus/settings
	cp examples/series/*.txt fuzz-corpus/reader/
	cp examples/home/Tesk.ini fuzz-corpus/settings/
	$(FUZZ_BUILD)/reader_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=65536 fuzz-corpus/reader
	$(FUZZ_BUILD)/settings_fuzz -max_total_time=$(FUZZ_SECONDS) -max_len=16384 fuzz-corpus/settings

bench: build
	$(BUILD)/vemtar_bench

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD)

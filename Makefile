# Shortcuts over CMake. Each installs the Debian packages that it lacks and builds under build/.
# To use an installed libuci:  make test CMAKE_FLAGS=-DCMAKE_PREFIX_PATH=/opt/uci

SCENARIO ?= examples/boot.scenario
FUZZ_SECONDS ?= 600
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

SIZE_LIMIT := 245760
SANITIZERS := address,undefined
TOOLS := g++ cmake
TEST_TOOLS := $(TOOLS) libgtest-dev libgmock-dev
SOURCES = $(shell find include src sim tests -name '*.h' -o -name '*.cpp')

# $(call configure,DIRECTORY,OPTIONS) and $(call build,DIRECTORY,TARGET)
configure = cmake -S . -B build/$(1) $(2) $(CMAKE_FLAGS)
build = cmake --build build/$(1) -j $(JOBS) --target $(2) -- --no-print-directory -s
need = @scripts/install-packages

.PHONY: run test test-mips lint format size bench fuzz clean

run:
	$(need) $(TEST_TOOLS)
	@$(call configure,run,-DCMAKE_BUILD_TYPE=Debug)
	@$(call build,run,sl_sim)
	build/run/sl_sim $(SCENARIO)

test:
	$(need) $(TEST_TOOLS) dnsmasq-base
	$(call configure,test,-DCMAKE_BUILD_TYPE=Debug -DSL_SANITIZE=$(SANITIZERS) -DSL_TEST_JOBS=$(JOBS))
	$(call build,test,all)
	$(call build,test,check)

# The same tests on a 32-bit big-endian processor.
test-mips:
	$(need) $(TOOLS) g++-mips-linux-gnu qemu-user googletest dnsmasq-base
	$(call configure,mips,-DCMAKE_TOOLCHAIN_FILE=cmake/mips-linux-gnu.cmake -DSL_GOOGLETEST_DIR=/usr/src/googletest \
	    -DSL_TEST_JOBS=$(JOBS))
	$(call build,mips,all)
	$(call build,mips,check)

lint:
	$(need) $(TEST_TOOLS) clang-format clang-tidy
	@clang-format --dry-run -Werror $(SOURCES)
	scripts/check-includes
	$(call configure,run,-DCMAKE_BUILD_TYPE=Debug)
	find src sim -name '*.cpp' | xargs -P $(JOBS) -n 4 \
	    clang-tidy -p build/run --quiet --extra-arg=-Wno-unknown-warning-option --extra-arg=-fno-caret-diagnostics

format:
	$(need) clang-format
	@clang-format -i $(SOURCES)

size:
	$(need) $(TOOLS)
	$(call configure,size,-DCMAKE_BUILD_TYPE=MinSizeRel -DBUILD_TESTING=OFF)
	$(call build,size,sl_network)
	@strip -o build/size/stripped.so build/size/libsl_network.so
	@bytes=$$(wc -c < build/size/stripped.so); echo "libsl_network.so: $$bytes of $(SIZE_LIMIT) bytes"; \
	    test $$bytes -le $(SIZE_LIMIT)

bench:
	$(need) $(TEST_TOOLS) libbenchmark-dev
	$(call configure,bench,-DCMAKE_BUILD_TYPE=MinSizeRel -DSL_BENCH=ON)
	$(call build,bench,sl_bench)
	build/bench/tests/bench/sl_bench

# What it finds is left in build/fuzz/; an input worth keeping belongs in tests/fuzz/corpus/.
# Each run boots a gateway, so there are too few of them to let the inputs grow at libFuzzer's own pace.
fuzz:
	$(need) $(TEST_TOOLS) clang libclang-rt-dev
	$(call configure,fuzz,-DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
	    -DSL_SANITIZE=$(SANITIZERS) -DSL_FUZZ=ON)
	$(call build,fuzz,sl_fuzz)
	mkdir -p build/fuzz/corpus
	build/fuzz/tests/fuzz/sl_fuzz -fork=$(JOBS) -max_total_time=$(FUZZ_SECONDS) -max_len=200 \
	    -len_control=0 -artifact_prefix=build/fuzz/ build/fuzz/corpus tests/fuzz/corpus

clean:
	rm -rf build

# Set up and test Vexil:  make setup  then  make test
BUILD ?= build
JOBS ?= $(shell nproc)
# Extra configure options, e.g. CMAKE_FLAGS=-DVEXIL_WERROR=ON
CMAKE_FLAGS ?=

.PHONY: setup build run test bench fuzz format clean deb

setup:
	bash scripts/install-deps.sh

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo $(CMAKE_FLAGS)

build: $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS)

# Installs what is missing, builds the viewer and the demo movies only (no
# tests, no benchmarks, so the window is up within a minute on a fresh
# clone), and opens the demo movie (build/demo/demo.vwm; DEMO.MMM beside it is
# the Windows kind).
run: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vexil vexil_demo_movies
	$(BUILD)/src/shell/vexil $(BUILD)/demo/demo.vwm

# Installs what is missing, builds everything and runs every test.
test: setup build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

bench: setup $(BUILD)/build.ninja
	cmake --build $(BUILD) -j $(JOBS) --target vexil_bench
	$(BUILD)/bench/vexil_bench

fuzz: setup
	bash scripts/fuzz.sh

# The Debian packages vexil and vexil-export, into build-deb/.
deb: setup
	bash scripts/build-deb.sh $(JOBS)

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i

clean:
	rm -rf $(BUILD) build-asan build-fuzz

# A thin front over CMake: `make`, `make run`, `make test`, `make exhaustive`.
BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all configure run test bench exhaustive clean

all: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# What a fresh Debian machine lacks is installed first (asking for root).
configure:
	@scripts/install-dependencies build
	@cmake -S . -B $(BUILD_DIR) >/dev/null

# Only the program, not the tests.
run: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target qtboard
	cd examples && ../$(BUILD_DIR)/qtboard

test:
	@scripts/install-dependencies test
	$(MAKE) all
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

bench:
	@scripts/install-dependencies bench
	cmake -S . -B $(BUILD_DIR)-bench -DCMAKE_BUILD_TYPE=Release -DQTBOARD_BENCH=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR)-bench -j $(JOBS)
	$(BUILD_DIR)-bench/bench/qtboard_bench

# Every finite Single through both number forms; minutes on all cores.
exhaustive:
	cmake -S . -B $(BUILD_DIR)-exhaustive -DCMAKE_BUILD_TYPE=Release -DQTBOARD_EXHAUSTIVE=ON -DBUILD_TESTING=OFF
	cmake --build $(BUILD_DIR)-exhaustive -j $(JOBS) --target qtboard_exhaustive_number_formats
	$(BUILD_DIR)-exhaustive/tests/exhaustive/qtboard_exhaustive_number_formats

clean:
	rm -rf $(BUILD_DIR) $(BUILD_DIR)-bench $(BUILD_DIR)-exhaustive

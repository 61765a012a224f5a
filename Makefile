BUILD ?= build
JOBS ?= $(shell nproc)
ARGS ?= generate -p examples/app.json -o out --overwrite

.PHONY: setup build run test clean

setup:
	@bash scripts/setup.sh

build: setup
	@cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The built-in plugins' sources live in ./plugins; so that the program does not take them
# for external plugin folders, `make run` points it at an empty plugins folder of its own.
run: build
	@mkdir -p $(BUILD)/run-plugins
	MIVORA_DEDADIZA_PLUGINS_DIR=$(BUILD)/run-plugins ./$(BUILD)/mivora-dedadiza $(ARGS)

# A browser scenario that loses a race with a starved machine gets one more try; a test
# that fails twice fails the run.
test: build
	cd $(BUILD) && ctest --output-on-failure --repeat until-pass:2 -j $(JOBS)

clean:
	rm -rf $(BUILD)

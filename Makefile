# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
NPM_LOCKS := $(wildcard package-lock.json app/ui/package-lock.json tools/*/package-lock.json tw-guides/engine/package-lock.json)
NPM_STAMPS := $(patsubst %package-lock.json,%node_modules/.tw-stamp,$(NPM_LOCKS))

.PHONY: all deps geo scenes layers portraits fitpics ui build test test-native test-ui test-e2e run bench clean

all: build

deps: $(BUILD)/.deps-stamp $(NPM_STAMPS)

$(BUILD)/.deps-stamp: tools/install-deps.sh
	./tools/install-deps.sh
	@mkdir -p $(BUILD) && touch $@

%node_modules/.tw-stamp: %package-lock.json
	cd ./$* && npm ci --no-audit --no-fund
	@touch $@

# The web interface's boundary files, built from the same sources as the native atlases.
geo: deps
	node tools/atlas/build.mjs --web app/ui/public/geo

# The dwelling figures and scenes: our own drawings, rasterised to WebP at build time.
SCENES_DIR := app/ui/public/img/scenes
scenes: $(SCENES_DIR)/fig/default.webp

$(SCENES_DIR)/fig/default.webp: tools/scenes/draw.mjs tools/scenes/build.mjs
	node tools/scenes/build.mjs $(SCENES_DIR)

# The list of the map layer files this build ships (none today: no such data is on hand).
layers:
	node tools/layers/index.mjs app/ui/public/layers

# Our drawn persona portraits, rasterised for the web interface.
portraits: deps
	node tools/portraits/rasterise.mjs app/ui/public/img

# The fit rules' pictures: the guides' own flat drawings of each rule's model, as SVG.
fitpics:
	node tw-guides/templates/systems/draw.mjs app/ui/public/img/fit

ui: deps geo scenes layers portraits fitpics
	cd app/ui && npm run build

build: deps ui
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)

test-native: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-ui: build
	cd app/ui && npx vitest run

# Browser end-to-end tests: Debian's Chromium against the app in headless mode and the preview.
test-e2e: build
	TW_BUILD_DIR=$(BUILD) node --test --test-concurrency=1 tests/e2e/

test: test-native test-ui test-e2e

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then exec $(BUILD)/bin/tarnwick; \
	else exec $(BUILD)/bin/tarnwick --headless; fi

bench: build
	cmake --build $(BUILD) --target benches
	./tools/bench.sh $(BUILD)

clean:
	rm -rf $(BUILD) app/ui/dist

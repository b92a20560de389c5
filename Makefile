# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc)
# The second native build, with AddressSanitizer and UndefinedBehaviorSanitizer.
ASAN_BUILD ?= build-asan
# Where make install puts the program (DESTDIR, when set, is put in front of it).
PREFIX ?= /usr/local
NPM_LOCKS := $(wildcard package-lock.json app/ui/package-lock.json tools/*/package-lock.json tw-guides/engine/package-lock.json)
NPM_STAMPS := $(patsubst %package-lock.json,%node_modules/.tw-stamp,$(NPM_LOCKS))

.PHONY: all deps geo intl radon scenes layers portraits braintrust fitpics models media ui build test test-native test-ui test-e2e test-asan \
	lint lint-ts lint-py lint-cpp format format-check run install package bench clean reelshots reel

all: build

deps: $(BUILD)/.deps-stamp $(NPM_STAMPS)

$(BUILD)/.deps-stamp: tools/install-deps.sh
	./tools/install-deps.sh
	@mkdir -p $(BUILD) && touch $@

%node_modules/.tw-stamp: %package-lock.json
	cd ./$* && npm ci --no-audit --no-fund
	@touch $@

# tsx keeps a compile cache and a pipe folder under the temporary folder: ours go in the build
# folder, so a build leaves nothing in the machine's.
TSX_TMP = $(abspath $(BUILD))/tsx-tmp
TSX = mkdir -p $(TSX_TMP) && TMPDIR=$(TSX_TMP) app/ui/node_modules/.bin/tsx

# The web interface's boundary files, built from the same sources as the native atlases.
geo: deps
	node tools/atlas/build.mjs --web app/ui/public/geo
	$(TSX) tools/atlas/pack-index.ts app/ui/public/geo

# The eleven countries' area data files, from the same boundary sources, the area registry and
# GeoNames places.
intl: deps
	node tools/intl/build.mjs --out app/ui/public/data/intl-2026

# The designer's radon-zone table, from the EPA county list beside the repository (checked
# counts; an empty table when the list is not there).
radon:
	node tools/radon/build.mjs ../shared/data/us/epa-radon-zones app/ui/public/data/radon-zones.txt

# The dwelling figures, scenes and the sample communities' pictures: our own drawings, rasterised
# to WebP at build time.
SCENES_DIR := app/ui/public/img/scenes
scenes: $(SCENES_DIR)/fig/default.webp

$(SCENES_DIR)/fig/default.webp: tools/scenes/draw.mjs tw-guides/templates/systems/palette.mjs tools/scenes/build.mjs app/ui/public/sample/agrihoods.json
	node tools/scenes/build.mjs $(SCENES_DIR)

# The list of the map layer files this build ships (none today: no such data is on hand).
layers:
	node tools/layers/index.mjs app/ui/public/layers

# Our drawn persona portraits, rasterised for the web interface, and the Brain Trust's drawn
# thinker portraits (SVG).
portraits: deps
	node tools/portraits/rasterise.mjs app/ui/public/img
	node tools/portraits/thinkers.mjs app/ui/public/braintrust/portraits

# The Brain Trust's files: the authored content checked word for word against the public-domain
# texts in ../shared/texts.
braintrust:
	node tools/braintrust/build.mjs --texts ../shared/texts --out app/ui/public/braintrust

# The fit rules' pictures: the guides' own flat drawings of each rule's model, as SVG.
fitpics:
	node tw-guides/templates/systems/draw.mjs app/ui/public/img/fit

# The designer's model files, figure sprites and Draco decoder copy, from the same builders the
# designer draws with (tools/models, TypeScript run with tsx).
models: deps
	$(TSX) tools/models/generate.ts app/ui/public

# The intro reel's film, music and effects: our own drawings and composition, made by our scripts
# with ffmpeg and rsvg-convert; rebuilt only when a script or what it draws from changes.
MEDIA_DIR := app/ui/public/survey/media
MEDIA_INPUTS := $(wildcard tools/media/*.mjs) tools/scenes/draw.mjs \
	tw-guides/templates/systems/palette.mjs app/ui/src/sim/intro/timing.ts
media: $(MEDIA_DIR)/provenance.json

$(MEDIA_DIR)/provenance.json: $(MEDIA_INPUTS) | deps
	$(TSX) tools/media/build.mjs $(MEDIA_DIR)

# The reel's matched shot files: generated stand-ins written beside the media (same bytes each run).
REEL_DIR := $(MEDIA_DIR)/_mm
REEL_INPUTS := $(wildcard tools/reel/*.mjs) $(wildcard app/ui/src/sim/reel/*.ts) app/ui/src/sim/tour/camera.ts
reelshots: $(REEL_DIR)/garden-top.bin

$(REEL_DIR)/garden-top.bin: $(REEL_INPUTS) | deps $(MEDIA_DIR)/provenance.json
	$(TSX) tools/reel/make-shots.mjs $(REEL_DIR)

# Vite alone: the type check (npm run build runs it first) is make lint's.
ui: deps geo intl radon scenes layers portraits braintrust fitpics models media reelshots
	cd app/ui && npx vite build

# make test builds the interface in its first round and tells the second (TW_UI_BUILT=1).
build: deps $(if $(TW_UI_BUILT),,ui)
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS)
	python3 tools/sample/build-sample.py --connect-counties $(BUILD)/bin/resources/free-2026.sqlite

test-native: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

test-ui: build
	cd app/ui && npx vitest run

# Browser end-to-end tests: Debian's Chromium against the app in headless mode and the preview.
test-e2e: build
	TW_BUILD_DIR=$(BUILD) node --test --test-concurrency=1 tests/e2e/

# The unit tests and the headless black-box test once more, built with the sanitizers: only the
# test executables and what they run are built. The window tests stay out (WebKit's own processes
# are not ours to check), and so do the tests of the Python and Node scripts (label "scripts"):
# they hold none of our C++.
ASAN_SKIPPED := ^tw-platform_window$$
ASAN_TARGETS := tw-core_tests tw-guides_tests tw-app_tests tw-platform_tests tarnwick twpipe
test-asan: build
	cmake -S . -B $(ASAN_BUILD) -G Ninja -DTW_SANITIZE=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target $(ASAN_TARGETS)
	ctest --test-dir $(ASAN_BUILD) --output-on-failure -j $(JOBS) -LE '^scripts$$' \
		-E '$(ASAN_SKIPPED)'

# Static checks: the TypeScript type-check, ESLint and the interface's import rules (layers, no
# circles: app/ui/.dependency-cruiser.cjs), flake8 on the Python tools, clang-tidy on the C++
# sources (it reads the compile commands of the build).
lint: lint-ts lint-py lint-cpp

lint-ts: deps
	cd app/ui && npx tsc --noEmit && npx eslint . && npx depcruise src --output-type err
	app/ui/node_modules/.bin/tsc -p tools/models

lint-py:
	flake8 tools tests

# clang-tidy needs the compile commands and the few files the sources include that the build
# makes (generated-sources), not a whole build.
lint-cpp: deps
	cmake -S . -B $(BUILD) -G Ninja
	cmake --build $(BUILD) -j $(JOBS) --target generated-sources
	./tools/tidy.sh $(BUILD) $(JOBS)

# Layout: clang-format for C++, Prettier for the TypeScript, CSS and scripts (what each leaves
# out is in .clang-format and .prettierignore).
CXX_FILES = $(shell git ls-files '*.cpp' '*.hpp')
PRETTIER := app/ui/node_modules/.bin/prettier
PRETTIER_FILES := 'app/ui/src/**/*.{ts,css}' 'app/ui/tests/**/*.ts' 'app/ui/*.{ts,js}' \
	'{tests,tools,tw-guides}/**/*.mjs'

format: deps
	clang-format -i $(CXX_FILES)
	$(PRETTIER) --log-level warn --write $(PRETTIER_FILES)

format-check: deps
	clang-format --dry-run -Werror $(CXX_FILES)
	$(PRETTIER) --check $(PRETTIER_FILES)

# Everything CI checks, in two rounds. First what needs no native build, side by side: the type
# check and the linters (one core each) beside the interface's data builders and its bundle.
# Then the native steps one after the other (they share the build folder), each using every core.
test:
	$(MAKE) -j $(JOBS) --output-sync=target format-check lint-ts lint-py ui
	$(MAKE) -j 1 TW_UI_BUILT=1 lint-cpp test-native test-ui test-e2e test-asan

run: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then exec $(BUILD)/bin/tarnwick; \
	else exec $(BUILD)/bin/tarnwick --headless; fi

# The program, its resources, desktop entry, icons and metadata under $(PREFIX).
install: build
	cmake --install $(BUILD) --prefix $(PREFIX) --strip

# A .deb of the same files under /usr, in $(BUILD), checked by lintian: any error or warning
# fails the target. lintian leaves a database file in its temporary folder, kept in the build's.
package: build
	cd $(BUILD) && cpack -G DEB
	mkdir -p $(BUILD)/lintian-tmp
	TMPDIR=$(abspath $(BUILD))/lintian-tmp lintian --fail-on error,warning $(BUILD)/tarnwick_*.deb

bench: build
	cmake --build $(BUILD) --target benches
	./tools/bench.sh $(BUILD)

# Films every built-in reel shot through the headless app and Chromium (never part of make test).
REEL_OUT ?= $(BUILD)/reel
reel: build
	node tools/reel/capture.mjs --out $(REEL_OUT)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) app/ui/dist

# The two commands of the README: `make run` and `make test`. Both install what is missing first.
PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libgl-dev libgl1-mesa-dri libegl1 \
            libbullet-dev nlohmann-json3-dev libglm-dev libsqlite3-dev libstb-dev \
            libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
# `make fuzz` alone needs clang and its libFuzzer and sanitizer runtimes.
FUZZ_PACKAGES := clang-14 libclang-rt-14-dev
ARGS ?=
JOBS ?= $(shell nproc)
FUZZ_SECONDS ?= 60
FUZZ_TARGETS ?=

.PHONY: run test soak bench durability ads-stress deps fuzz-deps build-release build-debug fuzz \
        format format-check build-plain deb package-check clean

# Installs the missing ones of the packages in $(1) (as root), else prints the apt-get line.
define install_missing
	@missing=$$(for p in $(1); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install -y $$missing"; exit 1; \
	  fi; \
	fi
endef

deps:
	$(call install_missing,$(PACKAGES))

fuzz-deps: deps
	$(call install_missing,$(FUZZ_PACKAGES))

build-release: deps
	cmake --preset release -DBUSGAME_TESTS=OFF -DBUSGAME_BENCH=ON >/dev/null
	cmake --build --preset release -j $(JOBS)

build-debug: deps
	cmake --preset debug >/dev/null
	cmake --build --preset debug -j $(JOBS)

run: build-release
	./build/release/busgame $(ARGS)

test: build-debug
	ctest --preset debug -j $(JOBS)

# The save under SIGKILL: the release game plays levels on one save and is killed at seeded random
# moments, KILLS times (SEED picks the moments); then two copies of the game share one save.
KILLS ?= 200
SEED ?= 1
durability: build-release build-debug
	BUSGAME_KILLS=$(KILLS) BUSGAME_KILL_SEED=$(SEED) \
	  BUSGAME_DURABILITY_BINARY=$(CURDIR)/build/release/busgame \
	  ./build/debug/test_app --gtest_filter='SaveDurability.*'

# The chaos player (README) over SEEDS seeds from FIRST_SEED on each of the fifteen levels, JOBS
# runs at a time; prints the broken runs and how many held. Their inputs stay in SOAK_DIR.
SEEDS ?= 20
FIRST_SEED ?= 1
SOAK_DIR ?= build/soak
soak: build-release
	tools/soak.sh build/release/busgame $(FIRST_SEED) $(SEEDS) $(JOBS) $(SOAK_DIR)

# Builds the libFuzzer targets with clang and runs each for FUZZ_SECONDS (FUZZ_TARGETS: a
# subset, e.g. "SceneParse KeyBindings"), printing executions and any crash with its input.
fuzz: fuzz-deps
	cmake --preset fuzz >/dev/null
	cmake --build --preset fuzz -j $(JOBS)
	tests/fuzz/run.sh build/fuzz $(FUZZ_SECONDS) $(FUZZ_TARGETS)

bench: build-release
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

# The campaign under rough ad network settings, one row each (table in bench/README.md).
ads-stress: build-release
	tools/ads_stress.sh build/release/busgame

format:
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

# Fails on any file that `make format` would change.
format-check:
	@command -v clang-format >/dev/null || { [ "$$(id -u)" = 0 ] && apt-get update -qq && \
	  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends clang-format; }
	find src tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format --dry-run --Werror

# The build a packager makes: a plain Release configure with the tests on and warnings not
# turned into errors, then its tests.
build-plain: deps
	cmake -S . -B build/plain -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
	cmake --build build/plain -j $(JOBS)
	ctest --test-dir build/plain -j $(JOBS) --output-on-failure

# The Debian package, built as a packager would: Release, installed under /usr.
PKG_TOOLS := dpkg-dev file python3 desktop-file-utils appstream
deb: deps
	$(call install_missing,$(PKG_TOOLS))
	cmake -S . -B build/package -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
	  -DBUSGAME_TESTS=OFF -DBUSGAME_BENCH=OFF >/dev/null
	cmake --build build/package -j $(JOBS)
	cd build/package && cpack -G DEB
	@ls build/package/busgame_*.deb

# Checks the package: its desktop entry and metainfo validate, and the game unpacked from it into
# a scratch folder plays a level with the autopilot from there.
package-check: deb
	desktop-file-validate packaging/org.busgame.busgame.desktop
	appstreamcli validate --no-net build/package/org.busgame.busgame.metainfo.xml
	rm -rf build/package/root && dpkg-deb -x build/package/busgame_*.deb build/package/root
	dpkg-deb -f build/package/busgame_*.deb Depends
	cd /tmp && $(CURDIR)/build/package/root/usr/bin/busgame --version
	cd /tmp && env -u DISPLAY -u WAYLAND_DISPLAY $(CURDIR)/build/package/root/usr/bin/busgame \
	  --headless --autopilot --mode 1 --level 1 --data-dir $(CURDIR)/build/package/save >/dev/null

clean:
	rm -rf build

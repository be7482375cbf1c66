# The two commands of the README: `make run` and `make test`. Both install what is missing first.
PACKAGES := cmake ninja-build g++ pkg-config libsdl2-dev libgl-dev libgl1-mesa-dri libegl1 \
            libbullet-dev nlohmann-json3-dev libglm-dev libsqlite3-dev libimgui-dev libstb-dev \
            libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core
ARGS ?=
JOBS ?= $(shell nproc)

.PHONY: run test bench durability deps build-release build-debug format format-check build-plain deb package-check clean

deps:
	@missing=$$(for p in $(PACKAGES); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "Installing: $$missing"; \
	    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	  else \
	    echo "Missing packages. Run:"; echo "  sudo apt-get install -y $$missing"; exit 1; \
	  fi; \
	fi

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

bench: build-release
	@for b in build/release/bench_*; do echo "== $$b"; $$b; done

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
	@missing=$$(for p in $(PKG_TOOLS); do dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; done); \
	if [ -n "$$missing" ]; then \
	  [ "$$(id -u)" = 0 ] || { echo "Missing packages. Run:"; echo "  sudo apt-get install -y $$missing"; exit 1; }; \
	  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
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

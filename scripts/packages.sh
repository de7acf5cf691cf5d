# Debian packages the project needs, by purpose. Sourced by the set-up scripts.
KUV_BUILD_PACKAGES=(cmake make g++ pkg-config libpng-dev)
KUV_TEST_PACKAGES=(libgtest-dev libgmock-dev libbenchmark-dev)

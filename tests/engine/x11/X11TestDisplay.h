// The X display of the test program (X11TestMain.cpp); empty when Xvfb could not be started.
#pragma once

#include <string>

namespace x11test {

const std::string& Display();

}  // namespace x11test

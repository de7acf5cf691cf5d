#include "platform/ThreadName.h"

#include <pthread.h>

#include <string>

namespace plat {

void NameThisThread(const char* name)
{
    if (name == nullptr) return;
    // The kernel keeps 15 characters and refuses a longer name outright.
    const std::string cut = std::string(name).substr(0, 15);
    pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace plat

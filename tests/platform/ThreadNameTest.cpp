/*
 * Checks that a thread's name is set, and cut to the 15 characters Linux allows beside the
 * terminator.
 */
#include "platform/ThreadName.h"

#include <gtest/gtest.h>
#include <pthread.h>

#include <string>
#include <thread>

namespace {

std::string NameOnAThreadNamed(const char* name)
{
    std::string seen;
    // Uses a short-lived thread so the test runner keeps its own name.
    std::thread([&] {
        plat::NameThisThread(name);
        char buffer[64] = {};
        if (pthread_getname_np(pthread_self(), buffer, sizeof buffer) == 0) seen = buffer;
    }).join();
    return seen;
}

TEST(ThreadNameTest, AShortNameIsKeptAndALongOneIsCutToFifteenCharacters)
{
    EXPECT_EQ(NameOnAThreadNamed("KuvSound"), "KuvSound");
    EXPECT_EQ(NameOnAThreadNamed("KuvSoundStreamWorker"), "KuvSoundStreamW");
}

}  // namespace

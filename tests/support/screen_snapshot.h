#pragma once
// Whole-screen goldens: the test console's screen compared with a file of
// tests/fixtures/screens.
#include <functional>
#include <string>

class TestConsole;

// Types the keys on the console and runs the body until it waits for a key
// that the script does not have; the screen is then as the user would see it.
void RunUntilKeyWait(TestConsole& console, const std::string& keys, const std::function<void()>& body);

// The environment variable that, set to 1, makes ExpectScreen rewrite the
// golden files instead of comparing with them.
constexpr const char* UpdateScreensVariable = "ZK_UPDATE_SCREENS";

// Compares console.Snapshot() with tests/fixtures/screens/<name>.txt. A
// difference fails the test with the lines that differ, the golden line above
// the screen's, and a "^" under each column that differs. With
// ZK_UPDATE_SCREENS=1 the golden file is written from the screen instead.
void ExpectScreen(const TestConsole& console, const std::string& name);

// The lines of two texts that differ, in the form ExpectScreen reports them;
// empty when the texts are equal.
std::string ScreenDifferences(const std::string& golden, const std::string& screen);

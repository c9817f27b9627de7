#pragma once
// The hookgame program from its command line to its exit status: the Qt
// application, the game's application object and its main frame. `started`,
// when given, hears of the shown main window (tests drive it from there).

#include <functional>

class MainFrame;

int RunHookGame(int argc, char** argv, const std::function<void(MainFrame&)>& started = nullptr);

// hookgame: the game's table client. Its command line is the lobby's; with
// --standalone it plays alone on the local rules, without lobby or server.

#include "shell/qt/hookgame_program.h"

int main(int argc, char** argv) { return RunHookGame(argc, argv); }

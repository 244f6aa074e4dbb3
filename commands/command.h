// Script commands: the 14-cell bracketed items of a script. RunCommand reads the command
// at readPos and runs the handler of its kind. The engine's one way into commands/.
#pragma once

void RunCommand();

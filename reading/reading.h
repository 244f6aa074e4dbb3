// The reading loop: start-up's last step, walking the script from readPos until the program
// ends (reading/reading.cpp). Its state is the base's (engine/reading_state.h).
#pragma once

// The reading loop; it never returns (the program ends through EndProgram).
[[noreturn]] void RunReadingLoop();

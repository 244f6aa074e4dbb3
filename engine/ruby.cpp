// Ruby: readings and emphasis marks for the next base character.
#include "engine/ruby.h"

void PrepareRuby() {}

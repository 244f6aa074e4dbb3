// Ruby: readings and emphasis marks rendered into rubySurface for the next base character.
#pragma once

void PrepareRuby();

#pragma once
// The target reference is declared with the battle's bases (the support
// assets the battle holds keep one); its operations are the units'.
#include "battle/TargetRef.h"

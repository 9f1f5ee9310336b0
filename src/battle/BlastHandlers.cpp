/*
 * Defines the one handler table, whose three pointers start null.
 */
#include "battle/BlastHandlers.h"

BlastHandlers gBlastHandlers;

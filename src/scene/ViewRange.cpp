/*
 * Holds the shared view range, which has its initial value until written.
 */
#include "scene/ViewRange.h"

float gViewRange = kInitialViewRange;

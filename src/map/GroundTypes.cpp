#include "map/GroundTypes.h"

// Row 0 is the ground of every new tile and paints the terrain type of every
// new cell.
const GroundTypeRow kGroundTypes[kGroundTypeCount] = {
    {20, "dirt"},   {26, "grass"},  {28, "grass tall"}, {0, "sand"},      {2, "mud"},    {4, "gravel"},
    {24, "rocky"},  {30, "pavement"}, {1, "grain"},     {3, "marsh"},     {54, "water"},
};

#pragma once
// The one deleter of the battle's particle-effect list. The list keeps one
// deleter for all its objects, and it holds several kinds of flash sprites
// (fireballs, muzzle stars and blasts, light flashes); sprites have a virtual
// destructor, so each is deleted as the class it was made as.
class PuffSprite;

void DeleteParticleEffect(PuffSprite* sprite);

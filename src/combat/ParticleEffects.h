#pragma once
// The one deleter of the battle's sprite lists. A list keeps one deleter for
// all its objects, and they hold several kinds of sprites (fireballs, muzzle
// stars and blasts, light flashes; smoke columns and smoke effects); sprites
// have a virtual destructor, so each is deleted as the class it was made as.
class PuffSprite;

void DeleteParticleEffect(PuffSprite* sprite);

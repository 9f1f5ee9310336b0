#pragma once
// The one deleter of the battle's particle-effect list. The list keeps one
// deleter for all its objects, and it holds several kinds of flash sprites
// (fireballs, muzzle stars and blasts, light flashes) that are deleted
// through their own classes: this finds the kind.
class PuffSprite;

void DeleteParticleEffect(PuffSprite* sprite);

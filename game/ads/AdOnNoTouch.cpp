/*
 * Gives the idle-advert clock its published instance and its reset.
 */
#include "game/ads/AdOnNoTouch.h"

#include "game/common/Publish.h"

void AdOnNoTouch::Awake() { Publish::LastOneWins(instance, this); }

void AdOnNoTouch::OnAdClosed() { idleTime = 0; }

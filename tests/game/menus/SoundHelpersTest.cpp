/*
 * Runs two small components in a live World: one mutes the audio sources under its object at each
 * enable, the other hands an integer to the Animator beside it. The tests build the objects by
 * hand and read the result from the engine components.
 */
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "game/menus/OffAllSounds.h"
#include "game/menus/PlayerAnimationController.h"

TEST(OffAllSoundsTest, SilencesTheSourcesOnItsObjectAndActiveDescendantsEachTimeItIsEnabled) {
    World w;
    GameObject* root = w.CreateGameObject("prop");
    // The root stays inactive while it is being built, so the enable that collects the sources
    // comes only once they are all in place.
    root->SetActive(false);
    AudioSource* own = root->AddComponent<AudioSource>();
    GameObject* child = w.CreateGameObject("child", root);
    AudioSource* deep = w.CreateGameObject("grandchild", child)->AddComponent<AudioSource>();
    GameObject* off = w.CreateGameObject("off", root);
    off->SetActive(false);
    AudioSource* hidden = off->AddComponent<AudioSource>();
    OffAllSounds* quiet = root->AddComponent<OffAllSounds>();
    root->SetActive(true);

    EXPECT_EQ(quiet->AllAudioSource.size(), 2u);
    EXPECT_EQ(own->volume, 0);
    EXPECT_EQ(deep->volume, 0);
    EXPECT_EQ(hidden->volume, 1) << "an inactive descendant is left alone";

    // Turning the volume back up shows that the second enable mutes again; `off` is active by
    // then, so the list grows from 2 to 3.
    own->volume = 1;
    off->SetActive(true);
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_EQ(quiet->AllAudioSource.size(), 3u) << "collected afresh at each enable";
    EXPECT_EQ(own->volume, 0);
    EXPECT_EQ(hidden->volume, 0);
}

TEST(PlayerAnimationControllerTest, SetsTheParamIntegerAndIgnoresAMissingAnimator) {
    World w;
    GameObject* man = w.CreateGameObject("man");
    Animator* animator = man->AddComponent<Animator>();
    PlayerAnimationController* c = man->AddComponent<PlayerAnimationController>();
    c->PlayAnimation(3);
    EXPECT_EQ(animator->GetInteger("param"), 3);

    w.CreateGameObject("bare")->AddComponent<PlayerAnimationController>()->PlayAnimation(2);  // dropped quietly
}

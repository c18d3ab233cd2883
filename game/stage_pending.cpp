// Weak empty placeholders for routines and tables of the world and the shot
// patterns that the stage frame, the resets and the collision pass use, so the
// frame keeps its final shape while those land.  A real (strong) definition
// replaces each at link time.  Deleted at integration.
#include "game/backgrounds.h"
#include "game/bosses.h"
#include "game/enemies.h"
#include "game/items.h"
#include "game/timelines.h"
#include "shots/patterns.h"
#include "shots/shots.h"

// Marks each following definition weak, so a strong definition of the same name elsewhere in the
// link is used instead. Where none exists, these empty bodies are what runs.
#define PENDING __attribute__((weak))

// While these bodies are linked, each stage's boss window calls the timelines every frame, and no
// attack is issued.
PENDING void RunBoss1Timeline() {}
PENDING void RunBoss2Timeline() {}
// Each Move/Draw pair from here fills one entry of a stage pattern table. RunPatterns calls both
// every frame, and as empty bodies nothing moves or appears.
PENDING void MoveBoss1LineVolley01() {}
PENDING void DrawBoss1LineVolley01() {}
PENDING void MoveBoss1LineVolley02() {}
PENDING void DrawBoss1LineVolley02() {}
PENDING void MoveBoss1LineVolley03() {}
PENDING void DrawBoss1LineVolley03() {}
PENDING void MoveBoss1LineVolley04() {}
PENDING void DrawBoss1LineVolley04() {}
PENDING void MoveBoss1LineVolley05() {}
PENDING void DrawBoss1LineVolley05() {}
PENDING void MoveBoss1LineVolley06() {}
PENDING void DrawBoss1LineVolley06() {}
PENDING void MoveBoss1LineVolley07() {}
PENDING void DrawBoss1LineVolley07() {}
PENDING void MoveBoss1LineVolley08() {}
PENDING void DrawBoss1LineVolley08() {}
PENDING void MoveBoss1LineVolley09() {}
PENDING void DrawBoss1LineVolley09() {}
PENDING void MoveBoss1LineVolley10() {}
PENDING void DrawBoss1LineVolley10() {}
PENDING void MoveBoss2LineVolley01() {}
PENDING void DrawBoss2LineVolley01() {}
PENDING void MoveBoss2LineVolley02() {}
PENDING void DrawBoss2LineVolley02() {}
PENDING void MoveBoss2LineVolley03() {}
PENDING void DrawBoss2LineVolley03() {}
PENDING void MoveBoss2LineVolley04() {}
PENDING void DrawBoss2LineVolley04() {}
PENDING void MoveBoss2LineVolley05() {}
PENDING void DrawBoss2LineVolley05() {}
PENDING void MoveBoss2LineVolley06() {}
PENDING void DrawBoss2LineVolley06() {}
PENDING void MoveBoss2LineVolley07() {}
PENDING void DrawBoss2LineVolley07() {}
PENDING void MoveBoss2LineVolley08() {}
PENDING void DrawBoss2LineVolley08() {}
PENDING void MoveBoss2LineVolley09() {}
PENDING void DrawBoss2LineVolley09() {}
PENDING void MoveBoss2LineVolley10() {}
PENDING void DrawBoss2LineVolley10() {}
PENDING void MoveBoss2LineVolley11() {}
PENDING void DrawBoss2LineVolley11() {}
PENDING void MoveBoss2LineVolley12() {}
PENDING void DrawBoss2LineVolley12() {}
// Boss1Spread01 sits in the stage 1 table. The Boss2 and Stage2 spreads sit in the stage 2 table,
// and the five Stage2 spreads are also the stage 2 second movers.
PENDING void MoveBoss1Spread01() {}
PENDING void DrawBoss1Spread01() {}
PENDING void MoveBoss2Spread01() {}
PENDING void DrawBoss2Spread01() {}
PENDING void MoveBoss2Spread02() {}
PENDING void DrawBoss2Spread02() {}
PENDING void MoveBoss2Spread03() {}
PENDING void DrawBoss2Spread03() {}
PENDING void MoveBoss2Spread04() {}
PENDING void DrawBoss2Spread04() {}
PENDING void MoveBoss2Spread05() {}
PENDING void DrawBoss2Spread05() {}
PENDING void MoveBoss2Row01() {}
PENDING void DrawBoss2Row01() {}
PENDING void MoveBoss2Row02() {}
PENDING void DrawBoss2Row02() {}
PENDING void MoveStage2Spread01() {}
PENDING void DrawStage2Spread01() {}
PENDING void MoveStage2Spread02() {}
PENDING void DrawStage2Spread02() {}
PENDING void MoveStage2Spread03() {}
PENDING void DrawStage2Spread03() {}
PENDING void MoveStage2Spread04() {}
PENDING void DrawStage2Spread04() {}
PENDING void MoveStage2Spread05() {}
PENDING void DrawStage2Spread05() {}
PENDING void MoveStage2Falling01() {}
PENDING void DrawStage2Falling01() {}
PENDING void MoveStage2Falling02() {}
PENDING void DrawStage2Falling02() {}
// The enemy fire routines take a slot index, and the draws also take a style. These bodies ignore
// both, for any slot.
PENDING void MoveEnemyAimedShot(int) {}
PENDING void MoveEnemyLineVolley(int) {}
PENDING void DrawEnemyAimedShot(int, int) {}
PENDING void DrawEnemyLineVolley(int, int) {}
PENDING void MoveBoss1Pair01() {}
PENDING void DrawBoss1Pair01() {}
PENDING void MoveBoss1Pair02() {}
PENDING void DrawBoss1Pair02() {}
PENDING void MoveBoss1Pair03() {}
PENDING void DrawBoss1Pair03() {}
PENDING void MoveBoss1Pair04() {}
PENDING void DrawBoss1Pair04() {}
// These two movers are also the stage 1 second movers run when gameOption is 1.
PENDING void MoveBoss1Triple01() {}
PENDING void DrawBoss1Triple01() {}
PENDING void MoveBoss1Triple02() {}
PENDING void DrawBoss1Triple02() {}
PENDING void MoveBoss2Pair01() {}
PENDING void DrawBoss2Pair01() {}
PENDING void MoveBoss2Pair02() {}
PENDING void DrawBoss2Pair02() {}
PENDING void MoveBoss1Beam01() {}
PENDING void DrawBoss1Beam01() {}
PENDING void MoveBoss1Beam02() {}
PENDING void DrawBoss1Beam02() {}
PENDING void MoveBoss2Beam01() {}
PENDING void DrawBoss2Beam01() {}
PENDING void MoveBoss2Beam02() {}
PENDING void DrawBoss2Beam02() {}
PENDING void MoveBoss2Beam03() {}
PENDING void DrawBoss2Beam03() {}
PENDING void MoveBoss2Beam04() {}
PENDING void DrawBoss2Beam04() {}
PENDING void MoveBoss2Beam05() {}
PENDING void DrawBoss2Beam05() {}
PENDING void MoveBoss2Beam06() {}
PENDING void DrawBoss2Beam06() {}
PENDING void MoveBoss2Beam07() {}
PENDING void DrawBoss2Beam07() {}
PENDING void MoveBoss2Beam08() {}
PENDING void DrawBoss2Beam08() {}
PENDING void MoveBoss2Beam09() {}
PENDING void DrawBoss2Beam09() {}
PENDING void MoveBoss1AimedFan01() {}
PENDING void DrawBoss1AimedFan01() {}
PENDING void MoveBoss1AimedFan02() {}
PENDING void DrawBoss1AimedFan02() {}
PENDING void MoveBoss1AimedFan03() {}
PENDING void DrawBoss1AimedFan03() {}
PENDING void MoveBoss1AimedFan04() {}
PENDING void DrawBoss1AimedFan04() {}
PENDING void MoveBoss2AimedFan01() {}
PENDING void DrawBoss2AimedFan01() {}
PENDING void MoveBoss2AimedFan02() {}
PENDING void DrawBoss2AimedFan02() {}
PENDING void MoveBoss2AimedFan03() {}
PENDING void DrawBoss2AimedFan03() {}
PENDING void MoveBoss2AimedFan04() {}
PENDING void DrawBoss2AimedFan04() {}
PENDING void MoveBoss2AimedFan05() {}
PENDING void DrawBoss2AimedFan05() {}
PENDING void MoveBoss2AimedFan06() {}
PENDING void DrawBoss2AimedFan06() {}
PENDING void MoveBoss2AimedFan07() {}
PENDING void DrawBoss2AimedFan07() {}
PENDING void MoveBoss2Ring01() {}
PENDING void DrawBoss2Ring01() {}
PENDING void MoveBoss2Ring02() {}
PENDING void DrawBoss2Ring02() {}
PENDING void MoveStage2Angled01() {}
PENDING void DrawStage2Angled01() {}
PENDING void MoveBoss1Spiral01() {}
PENDING void DrawBoss1Spiral01() {}
PENDING void MoveBoss1Spiral02() {}
PENDING void DrawBoss1Spiral02() {}
PENDING void MoveBoss1Spiral03() {}
PENDING void DrawBoss1Spiral03() {}
PENDING void MoveBoss1Spiral04() {}
PENDING void DrawBoss1Spiral04() {}
PENDING void MoveBoss1Spiral05() {}
PENDING void DrawBoss1Spiral05() {}
PENDING void MoveBoss1Spiral06() {}
PENDING void DrawBoss1Spiral06() {}
PENDING void MoveStage1Angled01() {}
PENDING void DrawStage1Angled01() {}
PENDING void MoveStage1Angled02() {}
PENDING void DrawStage1Angled02() {}
PENDING void MoveStage1Angled03() {}
PENDING void DrawStage1Angled03() {}
PENDING void MoveStage1Angled04() {}
PENDING void DrawStage1Angled04() {}
PENDING void MoveStage1Angled05() {}
PENDING void DrawStage1Angled05() {}
PENDING void MoveStage1Angled06() {}
PENDING void DrawStage1Angled06() {}
PENDING void MoveStage1Angled07() {}
PENDING void DrawStage1Angled07() {}
PENDING void MoveBoss2Chain01() {}
PENDING void DrawBoss2Chain01() {}
PENDING void MoveBoss2Chain02() {}
PENDING void DrawBoss2Chain02() {}
PENDING void MoveBoss2Drop01() {}
PENDING void DrawBoss2Drop01() {}
PENDING void MoveBoss2Drop02() {}
PENDING void DrawBoss2Drop02() {}
PENDING void MoveBoss2Drop03() {}
PENDING void DrawBoss2Drop03() {}
PENDING void MoveBoss2Drop04() {}
PENDING void DrawBoss2Drop04() {}
PENDING void MoveBoss2Drop05() {}
PENDING void DrawBoss2Drop05() {}
PENDING void MoveBoss2Drop06() {}
PENDING void DrawBoss2Drop06() {}
PENDING void MoveBoss2Drop07() {}
PENDING void DrawBoss2Drop07() {}
PENDING void MoveBoss2Drop08() {}
PENDING void DrawBoss2Drop08() {}
PENDING void MoveBoss2Drop09() {}
PENDING void DrawBoss2Drop09() {}
PENDING void MoveStage1Drop01() {}
PENDING void DrawStage1Drop01() {}
PENDING void MoveStage1Drop02() {}
PENDING void DrawStage1Drop02() {}
PENDING void MoveStage1Drop03() {}
PENDING void DrawStage1Drop03() {}
PENDING void MoveStage2Drop01() {}
PENDING void DrawStage2Drop01() {}
PENDING void MoveStage2Drop02() {}
PENDING void DrawStage2Drop02() {}
PENDING void MoveStage2Drop03() {}
PENDING void DrawStage2Drop03() {}
PENDING void MoveStage2Drop04() {}
PENDING void DrawStage2Drop04() {}
PENDING void MoveStage2Drop05() {}
PENDING void DrawStage2Drop05() {}
PENDING void MoveStage2Drop06() {}
PENDING void DrawStage2Drop06() {}
PENDING void MoveStage2Drop07() {}
PENDING void DrawStage2Drop07() {}
// As empty bodies, ResetStageEntities and ResetPlayState leave the boss and enemy shot tables as
// they were.
PENDING void ParkBossShotTables() {}
PENDING void ParkEnemyShotTables() {}
// The stage frames write boss1.hitPoints and boss2.hitPoints at the forced defeat, and those
// writes land here. Neither stage frame touches boss3 to boss5.
PENDING BossRecord boss1;
PENDING BossRecord boss2;
PENDING BossRecord boss3;
PENDING BossRecord boss4;
PENDING BossRecord boss5;
PENDING void MoveBoss1() {}
PENDING void MoveBoss2() {}
PENDING void DrawBoss1() {}
PENDING void DrawBoss2() {}
// As empty bodies, the forced defeat at clock 10000 in stage 1 or 11000 in stage 2 only zeroes hit
// points.
PENDING void RunBoss1Defeat() {}
PENDING void RunBoss2Defeat() {}
PENDING void DrawBoss1DebrisA() {}
PENDING void MoveBoss1DebrisA() {}
PENDING void DrawBoss1DebrisB() {}
PENDING void MoveBoss1DebrisB() {}
PENDING void DrawBoss1WreckFragments() {}
PENDING void MoveBoss1WreckFragments() {}
PENDING void DrawBoss2DebrisA() {}
PENDING void MoveBoss2DebrisA() {}
PENDING void DrawBoss2DebrisB() {}
PENDING void MoveBoss2DebrisB() {}
PENDING void DrawBoss2WreckFragments() {}
PENDING void MoveBoss2WreckFragments() {}
// One placement routine for each of the five boss records above.
PENDING void PlaceBoss1WreckFragments() {}
PENDING void PlaceBoss2WreckFragments() {}
PENDING void PlaceBoss3WreckFragments() {}
PENDING void PlaceBoss4WreckFragments() {}
PENDING void PlaceBoss5WreckFragments() {}
// ResetStageEntities calls ParkBossesAndBlasts first, and ResetPlayState calls FreeBossDebris.
PENDING void ParkBossesAndBlasts() {}
PENDING void FreeBossDebris() {}
// Sized by kEnemyCount, the count ResetPlayState loops over when calling FreeEnemy.
PENDING EnemyRecord enemies[kEnemyCount];
// Both stages call these for slots 0 to 14, drawing before moving.
PENDING void DrawEnemyCoin(int) {}
PENDING void MoveEnemyCoin(int) {}
// ResetPlayState passes Random() % 4 as the second argument. The draw is evaluated and spent even
// though this body ignores it, so the later random draws keep their order.
PENDING void FreeEnemy(int, int) {}
PENDING PowerUpItem powerUp;
// enemyCoins is sized by kEnemyCoinCount and the three stage tables by kStageCoinCount, matching
// the FreeCoins calls in the resets.
PENDING CoinRecord enemyCoins[kEnemyCoinCount];
PENDING CoinRecord stage1Coins[kStageCoinCount];
PENDING CoinRecord stage2Coins[kStageCoinCount];
PENDING CoinRecord spareCoins[kStageCoinCount];
// Both stages call UpdatePowerUp then MovePowerUp every unpaused frame. ResetGame and
// ResetPlayState call ParkPowerUp.
PENDING void UpdatePowerUp() {}
PENDING void MovePowerUp() {}
PENDING void DrawStage1Coins() {}
PENDING void MoveStage1Coins() {}
PENDING void DrawStage2Coins() {}
PENDING void MoveStage2Coins() {}
PENDING void ParkPowerUp() {}
PENDING void FreeCoins(CoinRecord*, int) {}
// Each stage calls its own enemy mover, then its own enemy and power-up windows.
PENDING void MoveAndDrawStage1Enemies() {}
PENDING void MoveAndDrawStage2Enemies() {}
PENDING void RunStage1EnemyWindows() {}
PENDING void RunStage2EnemyWindows() {}
PENDING void RunStage1PowerUpWindows() {}
PENDING void RunStage2PowerUpWindows() {}
// Stage 1 draws the base, mid and top layers and the home base; stage 2 skips the home base. The
// base layer is drawn again in DrawFrameTop when additiveBackground is 1.
PENDING void DrawBaseLayer() {}
PENDING void DrawStage1MidLayer() {}
PENDING void DrawStage1TopLayer() {}
PENDING void DrawStage2MidLayer() {}
PENDING void DrawStage2TopLayer() {}
// Receives 80, 80 from stage 1 and 130, 130 from stage 2.
PENDING void UpdateStarfield(int, int) {}
PENDING void DrawHomeBase() {}
// ResetGame calls PlaceHomeBase and StackBackgroundLayers. ResetPlayState calls ScatterStars last,
// after the enemy draws.
PENDING void StackBackgroundLayers() {}
PENDING void PlaceHomeBase() {}
PENDING void ScatterStars() {}

// The ending scene's placeholder clears the frame and presents it.
#include "engine/el.h"
// Same three calls as PresentPlainFrame, so the ending shows a cleared frame each call.
PENDING void RunEndingScene() {
    elDraw::ClearBackBuffer();
    elDraw::SetVSync(1);
    elDraw::Flip();
}

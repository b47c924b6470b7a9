// The game's content: scenes, prefabs and sounds, registered by name.
#pragma once

#include <string>

namespace vantrel {

// The scene the game opens with; its loading bar leads to "MainMenu".
inline constexpr const char* kStartSceneName = "Start";

// The police cars of the garage, numbered from 1.
inline constexpr int kCarCount = 10;
// Tire models "tire/Tire0" .. "tire/Tire7" (0 is the stock tire).
inline constexpr int kTireCount = 8;

// The layer of the car's paint collider ("PaintBody"): it collides with no
// layer, and the wheel rays do not see it.
inline constexpr int kPaintBodyLayer = 10;

// Decals of the paint shop, in list order: sprites (and textures) named
// DecalName(0) .. DecalName(kDecalCount - 1), "decal/Decal0" onwards.
inline constexpr int kDecalCount = 9;
std::string DecalName(int index);

// Registers every scene, prefab and asset of the game. Idempotent.
void RegisterContent();
// The links from the lower game layers up to the front end (part of
// RegisterContent; tests that build objects by hand call it alone).
void LinkGameLayers();

// The parts, for content files to call from RegisterContent.
void RegisterScenes();
void RegisterPrefabs();
void RegisterSounds();
void RegisterDecals();      // the decal sprites above
void RegisterCars();        // "car/Car1" .. "car/Car10", "tire/Tire0" .. "tire/Tire7"
void RegisterSuspectCar();  // "ai/SuspectCar", the suspect's car of the pursuits
// Front-end panels ("UI/" + type name) and the operations they bind.
void RegisterHomePanels();     // the canvas, MainPanel
void RegisterLoadingPanels();  // StartPanel, LoadPanel, LevelPanel, UnlockPanel, FD panels
void RegisterInGamePanels();   // GamePanel, GetFuelPanel, PausePanel
void RegisterRewardPanels();   // GetCoinsPanel, PackPanel, SkinShopPanel, BrawnPanel, SettingPanel,
                               // TipsPanel, MsgPanel
void RegisterGaragePanels();   // GaragePanel, the car models "carModel/Car1" ..
void RegisterDailyPanels();    // SignPanel, TurnPanel, GirdPanel
// The fixed channel record of the local ad service.
struct ChannelObj;
const ChannelObj& GameChannel();

// The trip computer on the driving screen, and the shadow, spray, lights,
// siren and flip recovery on the player's car (made before this is called).
void BuildTripcarLayer();          // both of these:
void BuildTripComputerLayer();     // the trip computer and speed readouts
void BuildCarSurroundingsLayer();  // shadow, spray, lights and siren, flip recovery

}  // namespace vantrel

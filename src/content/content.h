// The game's content: scenes, prefabs and sounds, registered by name.
#pragma once

namespace vantrel {

// The scene the game opens with; its loading bar leads to "MainMenu".
inline constexpr const char* kStartSceneName = "Start";

// The police cars of the garage, numbered from 1.
inline constexpr int kCarCount = 10;
// Tire models "tire/Tire0" .. "tire/Tire7" (0 is the stock tire).
inline constexpr int kTireCount = 8;

// Registers every scene, prefab and asset of the game. Idempotent.
void RegisterContent();
// The links from the lower game layers up to the front end (part of
// RegisterContent; tests that build objects by hand call it alone).
void LinkGameLayers();

// The parts, for content files to call from RegisterContent.
void RegisterScenes();
void RegisterPrefabs();
void RegisterSounds();
void RegisterCars();  // "car/Car1" .. "car/Car10", "tire/Tire0" .. "tire/Tire7"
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

}  // namespace vantrel

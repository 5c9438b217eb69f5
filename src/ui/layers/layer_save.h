// The 2D layers in saved games: what scripts may have changed of each panel, text and layer entity, written in list
// order. A saved game fits only the script that wrote it, which has made the same objects in the same order.
#pragma once

namespace tesmar {

/// Texts and panels.
void Layers_SaveScreenObjects();
bool Layers_LoadScreenObjects();
bool Layers_CheckScreenObjects();

/// Layer entities drawn through views.
void Layers_SaveViewEntities();
bool Layers_LoadViewEntities();
bool Layers_CheckViewEntities();

/// Sky entities.
void Layers_SaveSkyEntities();
bool Layers_LoadSkyEntities();
bool Layers_CheckSkyEntities();

}  // namespace tesmar

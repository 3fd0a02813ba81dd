/*
 * Declares the handlers for window setup, folder browsing and the artist checkbox.
 */
#pragma once

#include "reactions/app_context.h"

namespace murvane {

void WindowCreated(AppContext& app);
void BrowseClicked(AppContext& app);
void ArtistBoxClicked(AppContext& app);

}  // namespace murvane

// Placeholder translation unit: keeps the game library valid while it has no sources of its own.

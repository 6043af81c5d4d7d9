{"name": "Custom/Standard Terrain3"}

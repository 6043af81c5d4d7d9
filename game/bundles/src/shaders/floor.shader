{"name": "Custom/Standard Environment_Floor"}

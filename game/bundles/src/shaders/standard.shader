{"name": "Standard"}

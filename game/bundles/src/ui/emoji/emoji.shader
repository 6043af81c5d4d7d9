{"name": "UI/Emoji"}

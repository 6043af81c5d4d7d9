{"name": "Z6/Water(RealTime Reflection)"}

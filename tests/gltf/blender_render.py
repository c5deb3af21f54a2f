# Renders an exported scene with Blender, headless, as a user imports it:
# the glTF importer with unitless lighting (its standard mode divides a
# candela by 683 lumens a watt, which no other client does) and flat
# shading (its default shading mode stops on Debian 12's numpy), the file's
# camera, no world light of Blender's own and the standard view transform,
# so that what is drawn is the file's light alone.
#
#   blender -b --factory-startup --python blender_render.py -- SCENE OUTPUT.png ENGINE
import sys

import bpy

scene_file, output, engine = sys.argv[sys.argv.index('--') + 1:]
bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=scene_file, import_shading='FLAT', convert_lighting_mode='COMPAT')
scene = bpy.context.scene
scene.camera = next(thing for thing in scene.objects if thing.type == 'CAMERA')
scene.render.engine = engine
scene.render.resolution_x, scene.render.resolution_y = 474, 468
scene.render.resolution_percentage = 100
scene.view_settings.view_transform = 'Standard'
if engine == 'CYCLES':
    scene.cycles.device = 'CPU'
    scene.cycles.samples = 16
    # Debian's Blender is built without the denoiser.
    scene.cycles.use_denoising = False
scene.world = bpy.data.worlds.new('Dark')
scene.world.color = (0, 0, 0)
scene.render.image_settings.file_format = 'PNG'
scene.render.filepath = output
bpy.ops.render.render(write_still=True)

# What Blender makes of an exported scene, as a user who follows the README
# gets it: imported with the one setting the README names (or with every
# default, --defaults), the animation set aside; optionally one bone turned
# in pose mode about an axis of the hand, and a Workbench render through the
# file's camera. Prints, as JSON on one line after "RIG ", why the import
# failed, or the armatures and their bones (each with its own X, Y and Z
# axes in the armature's frame), and each bone's vertices in the scene; all
# in the file's own axes (y up).
#
#   blender -b --factory-startup --python blender.py -- FILE [--defaults]
#       [--turn BONE X Y Z DEGREES] [--render PNG WIDTH HEIGHT]
import bpy
import json
import math
import sys
from mathutils import Quaternion, Vector

args = sys.argv[sys.argv.index('--') + 1:]
file = args.pop(0)
turn = render = None
settings = {'import_shading': 'FLAT'}
while args:
    option = args.pop(0)
    if option == '--defaults':
        settings = {}
    elif option == '--turn':
        turn = (args[0], Vector([float(a) for a in args[1:4]]), float(args[4]))
        del args[:5]
    elif option == '--render':
        render = (args[0], int(args[1]), int(args[2]))
        del args[:3]

bpy.ops.wm.read_factory_settings(use_empty=True)
try:
    bpy.ops.import_scene.gltf(filepath=file, **settings)
except RuntimeError as error:
    print('\nRIG ' + json.dumps({'failed': str(error)}))
    sys.exit(0)
armatures = [o for o in bpy.data.objects if o.type == 'ARMATURE']
for armature in armatures:
    # The README's way: the imported action unlinked, its tracks left muted.
    if armature.animation_data:
        armature.animation_data.action = None
if turn:
    name, axis, degrees = turn
    armature = armatures[0]
    bone = armature.data.bones[name]
    # The axis in the hand's frame (the armature's), from the file's axes to
    # Blender's (z up), then into the bone's own.
    along = bone.matrix_local.to_3x3().inverted() @ Vector((axis.x, -axis.z, axis.y))
    pose = armature.pose.bones[name]
    pose.rotation_mode = 'QUATERNION'
    pose.rotation_quaternion = Quaternion(along.normalized(), math.radians(degrees)) @ pose.rotation_quaternion
bpy.context.view_layer.update()

graph = bpy.context.evaluated_depsgraph_get()
vertices = {}
for mesh_object in [o for o in bpy.data.objects if o.type == 'MESH' and o.vertex_groups]:
    evaluated = mesh_object.evaluated_get(graph)
    mesh = evaluated.to_mesh()
    names = {group.index: group.name for group in mesh_object.vertex_groups}
    for original, moved in zip(mesh_object.data.vertices, mesh.vertices):
        at = evaluated.matrix_world @ moved.co
        for group in original.groups:
            if group.weight > 0:
                vertices.setdefault(names[group.group], []).append([at.x, at.z, -at.y])
    evaluated.to_mesh_clear()

if render:
    path, width, height = render
    scene = bpy.context.scene
    scene.camera = next(o for o in bpy.data.objects if o.type == 'CAMERA')
    scene.render.engine = 'BLENDER_WORKBENCH'
    scene.display.render_aa = 'OFF'
    scene.render.film_transparent = True
    scene.render.resolution_x, scene.render.resolution_y = width, height
    scene.render.resolution_percentage = 100
    scene.render.image_settings.file_format = 'PNG'
    scene.render.image_settings.color_mode = 'RGBA'
    scene.render.filepath = path
    bpy.ops.render.render(write_still=True)

print('\nRIG ' + json.dumps({
    'armatures': [{'name': a.name, 'bones': [b.name for b in a.data.bones],
                   'axes': {b.name: [[c.x, c.z, -c.y] for c in b.matrix_local.to_3x3().transposed()]
                            for b in a.data.bones}} for a in armatures],
    'vertices': vertices,
}))
